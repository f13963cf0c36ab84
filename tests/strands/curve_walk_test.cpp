// Walking a spline's points and listing a curve's points on the console.
#include "strands/curve_walk.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/console.h"
#include "support/console_bytes.h"
#include "support/curve_builder.h"

namespace clib::test {
namespace {

// Point i is {start + i, 2i, 0.5, 1}, so x identifies a point. A start of 10 keeps a second
// spline's points apart from those of the first.
SplineSpec spline(int count, bool cyclic = false, float start = 0) {
  SplineSpec s{.cyclic = cyclic};
  for (int i = 0; i < count; ++i) s.points.push_back({start + i, 2.0f * i, 0.5f, 1});
  return s;
}

Nurb* first_spline(Curve* curve) {
  return static_cast<Nurb*>(curve->nurb.first);
}

// The end of an open spline gives null, while a cyclic one wraps to its first point, and a lone
// cyclic point follows itself. A loop that waits for null would therefore never end on a cyclic
// spline; it has to stop on returning to its start.
TEST(SplineWalk, NextPointRules) {
  Host host;
  Curve* open = add_curve(host, {.splines = {spline(3)}});
  Curve* cyclic = add_curve(host, {.splines = {spline(3, true)}});
  Curve* single = add_curve(host, {.splines = {spline(1, true)}});
  const Nurb* o = first_spline(open);
  const Nurb* c = first_spline(cyclic);
  EXPECT_EQ(strands::BKE_nurb_bpoint_get_next(o, o->bp), o->bp + 1);
  EXPECT_EQ(strands::BKE_nurb_bpoint_get_next(o, o->bp + 1), o->bp + 2);
  EXPECT_EQ(strands::BKE_nurb_bpoint_get_next(o, o->bp + 2), nullptr);
  EXPECT_EQ(strands::BKE_nurb_bpoint_get_next(c, c->bp + 2), c->bp);
  const Nurb* s = first_spline(single);
  EXPECT_EQ(strands::BKE_nurb_bpoint_get_next(s, s->bp), s->bp);
}

// The cyclic spline must not repeat its first point. The Bezier spline has no points to visit
// here, which leaves nothing between the last two bars.
TEST(SplineWalk, VisitsEachPointOnce) {
  Host host;
  Curve* curve = add_curve(
      host, {.splines = {spline(4), spline(4, true), {.points = {{}, {}}, .bezier = true}}});
  std::string visited;
  for (const Nurb* n = first_spline(curve); n != nullptr; n = n->next) {
    strands::for_each_spline_point(
        n, [&](const BPoint& p) { visited += std::to_string(int(p.vec[0])); });
    visited += "|";
  }
  EXPECT_EQ(visited, "0123|0123||");
}

// Numbering carries on from one spline to the next: the second spline's first point is number 4,
// with x = 10. A dashed line opens each spline, and the totals come last.
TEST(CurveListing, NumbersPointsAcrossSplines) {
  Host host;
  Curve* curve = add_curve(host, {.splines = {spline(4), spline(3, false, 10)}});
  console::Capture capture;
  ΔΔtest_squawa(curve);
  std::string expected;
  auto dash = std::string(30, '-') + "\n";
  const char* lines[] = {
      "vec=  0   0.000000  0.000000   0.500000   1.000000\n",
      "vec=  1   1.000000  2.000000   0.500000   1.000000\n",
      "vec=  2   2.000000  4.000000   0.500000   1.000000\n",
      "vec=  3   3.000000  6.000000   0.500000   1.000000\n",
      "vec=  4   10.000000  0.000000   0.500000   1.000000\n",
      "vec=  5   11.000000  2.000000   0.500000   1.000000\n",
      "vec=  6   12.000000  4.000000   0.500000   1.000000\n",
  };
  expected = dash;
  for (int i = 0; i < 4; ++i) expected += lines[i];
  expected += dash;
  for (int i = 4; i < 7; ++i) expected += lines[i];
  expected += gbk("iSpline=2  iBp数=7\n");
  EXPECT_EQ(capture.out(), expected);
}

TEST(CurveListing, CyclicAndBezierSplines) {
  Host host;
  Curve* curve =
      add_curve(host, {.splines = {spline(4, true), {.points = {{}, {}, {}}, .bezier = true}}});
  console::Capture capture;
  ΔΔtest_squawa(curve);
  const std::string& out = capture.out();
  std::size_t vec_lines = 0;
  for (std::size_t at = out.find("vec="); at != std::string::npos; at = out.find("vec=", at + 1))
    ++vec_lines;
  // Four lines, not five: the cyclic spline is listed once round, and the three Bezier points are
  // left out.
  EXPECT_EQ(vec_lines, 4u);
  // The Bezier spline still gets its dashed line and counts in iSpline, but adds nothing to iBp,
  // so the totals follow the dashes directly.
  EXPECT_NE(out.find(std::string(30, '-') + "\n" + gbk("iSpline=2  iBp数=4\n")), std::string::npos)
      << out;
}

TEST(CurveListing, NullCurveIsReported) {
  console::Capture capture;
  ΔΔtest_squawa(nullptr);
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(capture.err(), gbk("ΔΔtest_squawa: curve is null\n"));
}

// The translation sits in the matrix's fourth row, so the second point {1, 2, 0.5} moves by 5 in x
// to {6, 2, 0.5}. A Bezier spline keeps an empty entry, which holds the result's indices in step
// with the curve's splines.
TEST(SplineWorldPoints, CarriedByTheCurveObjectsMatrix) {
  Host host;
  Object* ob =
      add_curve_object(host, {.splines = {spline(2), {.points = {{}}, .bezier = true}}},
                       {.obmat = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {5, 0, 0, 1}}}});
  ScopedVec<Vv> splines;
  console::Capture capture;
  ASSERT_TRUE(strands::spline_world_points(ob, splines.v));
  ASSERT_EQ(splines->size(), 2u);
  ASSERT_EQ(splines.v[0].size(), 2u);
  EXPECT_EQ(splines.v[0][1], 卍Vector(6, 2, 0.5f));
  EXPECT_TRUE(splines.v[1].empty());
  EXPECT_EQ(capture.out(), std::string(30, '-') + "\n" + std::string(30, '-') + "\n");
}

}  // namespace
}  // namespace clib::test
