"""Loading libCLIB and declaring its exports from the table in clib.exports."""
import ctypes
import os

from . import exports

__all__ = ["Library", "MissingExport", "load", "library_names"]

ENVIRONMENT_VARIABLE = "CLIB_LIBRARY"


def library_names():
    if os.name == "nt":
        return ["CLIB.dll"]
    if os.uname()[0] == "Darwin":
        return ["libCLIB.dylib"]
    return ["libCLIB.so"]


def _candidates():
    here = os.path.dirname(os.path.abspath(__file__))
    # The package folder itself (an add-on that ships the library inside it), the folder that
    # holds the package, and the library folder of an installed tree (<prefix>/lib/python/clib).
    folders = [here, os.path.dirname(here), os.path.dirname(os.path.dirname(here))]
    return [os.path.join(folder, name) for folder in folders for name in library_names()]


class MissingExport(AttributeError):
    """The loaded library lacks an export of the table (an older or partial build)."""


class Library(object):
    """libCLIB, loaded. Exports are attributes (lib.copy_f3_f3) or items
    (lib["卐MATH::operator="]), declared on first use from clib.exports.EXPORTS; an export the
    loaded file lacks raises MissingExport on use and nothing earlier."""

    def __init__(self, path):
        self.path = path
        self.cdll = ctypes.CDLL(path)
        self._declared = {}

    def function(self, name):
        symbol = exports.symbol_of(name)
        found = self._declared.get(symbol)
        if found is not None:
            return found
        if symbol not in exports.EXPORTS:
            raise MissingExport("CLIB has no export named %r" % (name,))
        try:
            function = self.cdll[symbol]
        except AttributeError:
            raise MissingExport("the library at %s does not provide %r (a build without it)" % (self.path, name))
        function.restype, function.argtypes = exports.prototype(symbol)
        self._declared[symbol] = function
        return function

    def provides(self, name):
        try:
            self.function(name)
            return True
        except MissingExport:
            return False

    def missing(self):
        """The exports of the table that the loaded file lacks."""
        return [symbol for symbol in exports.ORDER if not self.provides(symbol)]

    def __getitem__(self, name):
        return self.function(name)

    def __getattr__(self, name):
        if name.startswith("__"):
            raise AttributeError(name)
        return self.function(name)


def load(path=None):
    """Loads libCLIB: from path when given, else from $CLIB_LIBRARY, else from beside the
    package (the package folder, the folder holding it, or an installed tree's library
    folder)."""
    if path is None:
        path = os.environ.get(ENVIRONMENT_VARIABLE) or None
    if path is None:
        tried = _candidates()
        for candidate in tried:
            if os.path.exists(candidate):
                path = candidate
                break
        else:
            raise OSError("libCLIB not found: set %s or place it at one of %s" % (ENVIRONMENT_VARIABLE, ", ".join(tried)))
    return Library(path)
