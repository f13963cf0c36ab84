"""The clib package imports inside Blender 2.7x, whose Python is 3.5: every file of it parses as
Python 3.5 and imports nothing that 3.5 lacks.

ast.parse(..., feature_version=(3, 5)) rejects most later syntax (f-strings, variable
annotations, underscores in numbers, async comprehensions, the walrus, positional-only
parameters, match...); what it lets through on a newer interpreter is checked on the tree."""
import ast
import glob
import os
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PACKAGE = os.path.join(ROOT, "python", "clib")
LATER_MODULES = {"dataclasses", "contextvars", "secrets", "importlib.resources", "graphlib", "zoneinfo", "typing_extensions"}


def sources():
    return sorted(glob.glob(os.path.join(PACKAGE, "**", "*.py"), recursive=True))


def dotted_name(node):
    while isinstance(node, ast.Attribute):
        node = node.value
    return isinstance(node, ast.Name)


def later_syntax(source, filename="<source>"):
    """What in source is not Python 3.5 (an empty list when it all is)."""
    try:
        tree = ast.parse(source, filename, feature_version=(3, 5))
    except SyntaxError as error:
        return ["line %s: %s" % (error.lineno, error.msg)]
    lines = [line.encode("utf-8") for line in source.splitlines()]  # offsets count UTF-8 bytes
    found = []

    def text_after(node):
        return lines[node.end_lineno - 1][node.end_col_offset :].lstrip()

    def unparenthesized_star(value):
        return (isinstance(value, ast.Tuple) and any(isinstance(e, ast.Starred) for e in value.elts)
                and lines[value.lineno - 1][value.col_offset : value.col_offset + 1] != b"(")

    for node in ast.walk(tree):
        where = "line %s: " % getattr(node, "lineno", "?")
        if isinstance(node, ast.AnnAssign):
            found.append(where + "variable annotation")
        elif isinstance(node, ast.JoinedStr):
            found.append(where + "f-string")
        elif isinstance(node, ast.NamedExpr):
            found.append(where + "assignment expression")
        elif isinstance(node, ast.AsyncFunctionDef) and any(
                isinstance(n, (ast.Yield, ast.YieldFrom)) for n in ast.walk(node)):
            found.append(where + "asynchronous generator")
        elif isinstance(node, ast.Import):
            found.extend(where + "module " + a.name for a in node.names if a.name in LATER_MODULES)
        elif isinstance(node, ast.ImportFrom) and not node.level and node.module in LATER_MODULES:
            found.append(where + "module " + node.module)
        elif isinstance(node, (ast.Return, ast.For)) and unparenthesized_star(
                node.value if isinstance(node, ast.Return) else node.iter):
            found.append(where + "unparenthesized starred tuple")
        if isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef, ast.ClassDef)):
            for decorator in node.decorator_list:
                target = decorator.func if isinstance(decorator, ast.Call) else decorator
                if not dotted_name(target):
                    found.append(where + "decorator that is not a dotted name")
        if isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef)):
            arguments = node.args
            if getattr(arguments, "posonlyargs", []):
                found.append(where + "positional-only parameters")
            last = arguments.kwarg or (arguments.vararg if not arguments.kwonlyargs else None)
            if last is not None and text_after(last).startswith(b","):
                found.append(where + "comma after *args or **kwargs")
    return found


class Python35(unittest.TestCase):
    def test_package_has_sources(self):
        self.assertIn(os.path.join(PACKAGE, "__init__.py"), sources())

    def test_every_file_is_python_3_5(self):
        for path in sources():
            with self.subTest(file=os.path.relpath(path, ROOT)):
                with open(path, encoding="utf-8") as source:
                    self.assertEqual(later_syntax(source.read(), path), [])

    def test_the_check_rejects_later_syntax(self):
        later = [
            'x = f"{1}"\n',
            "x: int = 1\n",
            "x = 1_000\n",
            "if (y := 1):\n    pass\n",
            "def f(a, /):\n    pass\n",
            "async def f():\n    yield 1\n",
            "async def f():\n    return [i async for i in g()]\n",
            "def f(*a,):\n    pass\n",
            "def f(**k,):\n    pass\n",
            "@x[0].y\ndef f():\n    pass\n",
            "def f():\n    return 1, *a\n",
            "for x in *a, *b:\n    pass\n",
            "import dataclasses\n",
            "from secrets import token_hex\n",
        ]
        for source in later:
            with self.subTest(source=source):
                self.assertNotEqual(later_syntax(source), [])

    def test_the_check_accepts_python_3_5(self):
        fine = [
            "def f(a: int, *args, b=1, **kwargs) -> None:\n    pass\n",
            "async def f():\n    await g()\n",
            "x = [*a, *b]\ny = {**c, 'd': 1}\nprint(*a, *b, **c)\n",
            "def f():\n    return (1, *a)\n",
            "@a.b.c(1)\ndef f(*args):\n    pass\n",
            "x = a @ b\n",
        ]
        for source in fine:
            with self.subTest(source=source):
                self.assertEqual(later_syntax(source), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
