// The strand direction of every face of a base mesh from the splines of a curve near its
// centre, and what each spline gave it, found a run of faces at a time. The searches of a run
// are made spline by spline, so that each spline's points stay in the cache while they serve
// consecutive (and so nearby) faces, a batch of faces at a time, the run's faces taken in Z
// order of their centres; the faces then read the results in face order.
#pragma once

#include <cstddef>
#include <vector>

#include "math/container.h"
#include "math/vector.h"
#include "strands/spline_neighbours.h"
#include "strands/strand_batches.h"

namespace clib::strands {

class FaceStrands {
 public:
  // `kept_face`: the face whose three nearest points of each spline are kept (kept_three).
  FaceStrands(const Vec<Vv>& splines, const Vv& centres, SplineSearch search,
              std::size_t kept_face);

  // What the splines gave one face.
  struct Face {
    const BatchParts* parts;  // spline s's part at parts[s], in lane `lane`
    const BatchStrands* strands;
    std::size_t lane;

    PartState state(std::size_t s) const { return parts[s].state[lane]; }
    // The number n of splines measured for the face.
    int measured() const { return strands->chosen[lane]; }
    // E / n: the weighed directions of the splines measured.
    卍Vector direction() const {
      return 卍Vector(strands->strand[0][lane], strands->strand[1][lane], strands->strand[2][lane]);
    }
  };

  // Face f's, asked for the faces in order from 0: the first face of a run searches the run.
  Face face(std::size_t f);

  // Spline s's three nearest points to the centre of the kept face, once its run is searched.
  const ThreeNearest& kept_three(std::size_t s) const { return kept_[s]; }

 private:
  void order_run(std::size_t first, std::size_t run);
  void search_spline(std::size_t first, std::size_t run, std::size_t s);
  void measure_spline(std::size_t run, std::size_t s);
  void weigh_run(std::size_t run);

  const Vec<Vv>& splines_;
  const Vv& centres_;
  std::size_t kept_face_;
  std::size_t spline_count_;
  std::size_t faces_per_run_;
  SplineNeighbours neighbours_;
  // The results are stored by batch, then spline, then face: a batch's searches write one
  // piece, its faces read one piece.
  std::vector<BatchParts> parts_;
  std::vector<BatchThree> ordered_three_;  // one spline's, for a run
  std::vector<BatchStrands> strands_;
  // search_order_[i] is the face searched i-th, searched_at_[f - first face of the run] where
  // face f was searched.
  std::vector<std::size_t> search_order_, searched_at_;
  std::vector<卍Vector> searched_centres_;
  std::vector<SplineNeighbours::Queries> queries_;  // the run's, by batch
  std::vector<ThreeNearest> kept_;
};

}  // namespace clib::strands
