"""The chain demo without matplotlib: it fails, says why, and leaves no files behind, not even
those of an earlier run that could pass for this one's."""
import os
import subprocess
import sys
import tempfile

DEMO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "chain_demo.py")
WITHOUT_MATPLOTLIB = ("import runpy, sys; sys.modules['matplotlib'] = None; sys.argv = sys.argv[1:]; "
                      "runpy.run_path(sys.argv[0], run_name='__main__')")


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for name in ("chain.png", "chain.csv", "console.txt"):
            with open(os.path.join(folder, name), "w") as stale:
                stale.write("an earlier run\n")
        run = subprocess.run([sys.executable, "-c", WITHOUT_MATPLOTLIB, DEMO, "--out", folder],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)
        if run.returncode == 0:
            failures.append("the demo reported success without its picture")
        for wanted in ("cannot draw chain.png", "matplotlib", "python3-matplotlib"):
            if wanted not in run.stderr:
                failures.append("standard error does not say %r: %r" % (wanted, run.stderr))
        left = sorted(os.listdir(folder))
        if left:
            failures.append("files left in the output folder: %s" % left)
    for failure in failures:
        print("FAILED: " + failure)
    print("chain demo without matplotlib: %s" % ("fails and says why" if not failures else "%d failures" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
