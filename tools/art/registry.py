"""Which painter draws which sprite.

A painter takes the manifest entry and returns its frames (RGBA arrays of the
entry's size). Painters register for exact names or for patterns; the first
exact name wins, then the first pattern in registration order.
"""
import re

_exact = {}
_patterns = []


def paints(*names, pattern=None):
    def reg(fn):
        for n in names:
            _exact[n] = fn
        if pattern:
            _patterns.append((re.compile(pattern), fn))
        return fn
    return reg


def painter_for(name):
    if name in _exact:
        return _exact[name]
    for rx, fn in _patterns:
        if rx.fullmatch(name):
            return fn
    return None


def known_names():
    return sorted(_exact)
