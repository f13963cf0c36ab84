"""include/clib.h against the library and the export table of the clib package: the header
declares exactly the plain exports (every export but the five marker operators), each with the
result and argument kinds of the table, so the C and the Python views of the boundary cannot
drift apart; and every plain symbol the built library exports is declared."""
import glob
import os
import re
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "python"))

from clib import exports  # noqa: E402

HEADER = os.path.join(ROOT, "include", "clib.h")
LISTS = os.path.join(ROOT, "tests", "abi", "exports")
SHARED = os.environ.get("CLIB_SHARED_DIR", os.path.join(ROOT, "..", "shared"))

ARGUMENT_KINDS = {
    "int": "int", "float": "float", "bool": "bool", "char*": "text", "wchar_t*": "wtext",
    "float*": "fN", "float**": "fN*", "double*": "d3", "int*": "int*", "unsigned char*": "byte*",
    "clib_vector*": "v&", "clib_vector": "v", "clib_q": "q", "clib_m3": "m3", "clib_m": "m",
    "clib_container*": "V&", "clib_narrow_string*": "s&", "clib_wide_string*": "ws&", "void*": "addr",
}
RESULT_KINDS = {
    "void": [None], "bool": ["bool"], "int": ["int"], "float": ["float"], "char*": ["char*"],
    "void*": ["addr"], "intptr_t": ["handle"], "clib_vector": ["v"], "clib_m3": ["m3"], "clib_m": ["m"],
    "clib_narrow_string": ["s"], "clib_container": ["Vv", "VVi"], "clib_container*": ["Vo"],
}


def c_type(text):
    """A declared type without const and without the parameter name, pointers written tight."""
    text = re.sub(r"\bconst\b", " ", text)
    text = re.sub(r"\s*\*\s*", "*", text).strip()
    return re.sub(r"\s+", " ", text)


def declarations():
    """name -> (result type, [parameter types]) of every function the header declares."""
    with open(HEADER, encoding="utf-8") as header:
        text = header.read()
    text = text[text.index("#ifndef CLIB_RECORDS_ONLY") : text.index("#endif /* CLIB_RECORDS_ONLY */")]
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = "\n".join(line for line in text.splitlines() if not line.lstrip().startswith("#"))
    found = {}
    for statement in text.split(";"):
        statement = " ".join(statement.split())
        if not statement:
            continue
        # Every export is declared as an import of CLIB.dll for Windows consumers.
        assert statement.startswith("CLIB_API "), "declared without CLIB_API: " + statement
        statement = statement[len("CLIB_API "):]
        match = re.match(r"^(.*?)\b(\w+)\((.*)\)$", statement)
        assert match, statement
        result, name, parameters = match.groups()
        types = []
        for parameter in parameters.split(","):
            parameter = parameter.strip()
            if parameter in ("void", ""):
                continue
            types.append(c_type(re.sub(r"\w+$", "", parameter)))
        assert name not in found, "declared twice: " + name
        found[name] = (c_type(result), types)
    return found


def library_symbols():
    """The symbols libCLIB.so defines in its dynamic symbol table (CLIB_LIBRARY, read with nm)."""
    library = os.environ.get("CLIB_LIBRARY")
    if not library:
        raise unittest.SkipTest("CLIB_LIBRARY is not set")
    listing = subprocess.run([os.environ.get("CLIB_NM") or "nm", "-D", "--defined-only", library],
                             check=True, stdout=subprocess.PIPE).stdout.decode("utf-8")
    return set(line.split()[-1] for line in listing.splitlines() if len(line.split()) == 3)


def built_exports():
    """The exports this build is expected to have (tests/abi/exports/*.txt), markers aside."""
    names = set()
    for path in glob.glob(os.path.join(LISTS, "*.txt")):
        with open(path, encoding="utf-8") as listing:
            names.update(line.strip() for line in listing if line.strip() and "::operator=" not in line)
    return names


class Header(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.declared = declarations()

    def test_declares_exactly_the_plain_exports(self):
        plain = set(exports.EXPORTS) - set(exports.MARKERS)
        self.assertEqual(sorted(set(self.declared) - plain), [], "declared but not in the table")
        self.assertEqual(sorted(plain - set(self.declared)), [], "in the table but not declared")

    def test_declares_the_names_of_the_export_list(self):
        listing = os.path.join(SHARED, "exports.txt")
        if not os.path.exists(listing):
            self.skipTest("no export list at " + listing)
        with open(listing, encoding="utf-8") as names:
            expected = set(line.strip() for line in names if line.strip() and "::operator=" not in line)
        self.assertEqual(len(expected), 121)
        self.assertEqual(set(self.declared), expected)

    def test_declares_exactly_what_the_library_exports(self):
        # The export lists name what this build has; the header declares the whole boundary, so
        # it may be ahead of a build only by exports the lists do not name yet.
        exported = set(name for name in library_symbols() if not name.startswith("_Z"))
        self.assertEqual(sorted(exported - set(self.declared)), [], "exported but not declared")
        self.assertEqual(sorted(set(self.declared) & built_exports() - exported), [], "listed, declared, not exported")
        self.assertEqual(sorted(name for name in library_symbols() if name.startswith("_Z")), sorted(exports.MARKERS))

    def test_every_declaration_has_the_kinds_of_the_table(self):
        for name, (result, types) in sorted(self.declared.items()):
            with self.subTest(export=name):
                table_result, table_kinds = exports.EXPORTS[name]
                self.assertIn(table_result, RESULT_KINDS.get(result, ["unknown C result " + result]))
                self.assertEqual([ARGUMENT_KINDS.get(t, "unknown C type " + t) for t in types], table_kinds)


if __name__ == "__main__":
    unittest.main(verbosity=2)
