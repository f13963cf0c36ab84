"""The clib package imports inside Blender 2.7x, whose Python is 3.5: every file of it parses
as Python 3.5 (no f-strings, variable annotations, walrus, positional-only parameters...) and
imports nothing that 3.5 lacks."""
import ast
import glob
import os
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PACKAGE = os.path.join(ROOT, "python", "clib")
LATER_MODULES = {"dataclasses", "contextvars", "secrets", "importlib.resources", "graphlib", "zoneinfo"}


def sources():
    return sorted(glob.glob(os.path.join(PACKAGE, "**", "*.py"), recursive=True))


class Python35(unittest.TestCase):
    def test_package_has_sources(self):
        self.assertIn(os.path.join(PACKAGE, "__init__.py"), sources())

    def test_every_file_parses_as_python_3_5(self):
        for path in sources():
            with self.subTest(file=os.path.relpath(path, ROOT)):
                with open(path, encoding="utf-8") as source:
                    tree = ast.parse(source.read(), path, feature_version=(3, 5))
                imported = set()
                for node in ast.walk(tree):
                    if isinstance(node, ast.Import):
                        imported.update(alias.name for alias in node.names)
                    elif isinstance(node, ast.ImportFrom) and node.module and not node.level:
                        imported.add(node.module)
                    # Parsed with feature_version, these still pass: check them by hand.
                    self.assertNotIsInstance(node, ast.AnnAssign, "variable annotation")
                    self.assertFalse(isinstance(node, ast.JoinedStr), "f-string")
                    if isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef)):
                        self.assertIsNone(node.returns, "return annotation in " + node.name)
                        arguments = node.args.args + node.args.kwonlyargs + getattr(node.args, "posonlyargs", [])
                        self.assertEqual([a.arg for a in arguments if a.annotation], [], "annotation")
                self.assertEqual(sorted(imported & LATER_MODULES), [])

    def test_the_check_rejects_later_syntax(self):
        for later in ('x = f"{1}"\n', "x: int = 1\n", "if (y := 1):\n    pass\n", "def f(a, /):\n    pass\n"):
            with self.subTest(source=later):
                try:
                    tree = ast.parse(later, feature_version=(3, 5))
                except SyntaxError:
                    continue
                kinds = [type(node) for node in ast.walk(tree)]
                self.assertTrue(ast.AnnAssign in kinds or ast.JoinedStr in kinds, later)


if __name__ == "__main__":
    unittest.main(verbosity=2)
