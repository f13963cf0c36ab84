"""What a library loaded into the host must leave alone: the process's signal handlers (Blender
installs its own crash handler) and its C locale. A snapshot before CLIB is loaded is compared
with one after every call.

Python 3.5 syntax only; Linux (glibc's struct sigaction begins with the handler).
"""
import ctypes
import signal

SIGNALS = ("SIGSEGV", "SIGBUS", "SIGFPE", "SIGILL", "SIGABRT", "SIGINT", "SIGTERM", "SIGPIPE", "SIGCHLD")
LC_ALL = 6

_libc = ctypes.CDLL(None)
_libc.sigaction.argtypes = [ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p]
_libc.setlocale.argtypes = [ctypes.c_int, ctypes.c_char_p]
_libc.setlocale.restype = ctypes.c_char_p


class _SigAction(ctypes.Structure):
    # handler, mask (1024 bits), flags, restorer: glibc's x86-64 layout.
    _fields_ = [("handler", ctypes.c_void_p), ("mask", ctypes.c_ulong * 16), ("flags", ctypes.c_int),
                ("restorer", ctypes.c_void_p)]


def snapshot():
    state = {}
    for name in SIGNALS:
        action = _SigAction()
        if _libc.sigaction(getattr(signal, name), None, ctypes.byref(action)) == 0:
            state[name] = (action.handler or 0, action.flags)
    state["locale"] = _libc.setlocale(LC_ALL, None)
    return state


def changes(before, after):
    """One line per difference."""
    return ["%s was %r, is %r" % (key, before.get(key), after.get(key))
            for key in sorted(set(before) | set(after)) if before.get(key) != after.get(key)]


def custom_handlers(state):
    """The signals that have a handler of the host's (neither default nor ignored)."""
    return [name for name in SIGNALS if name in state and state[name][0] not in (0, 1)]
