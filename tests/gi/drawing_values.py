"""How the drawing scripts print the values ezdxf reads, for the tests to compare with hand values."""


def num(c):
    return "%.6g" % (round(c, 9) + 0.0)  # no -0 nor 1e-16 where a value crossed zero


def fmt(*values):
    """Numbers and vectors, one after the other, each coordinate as num gives it."""
    return " ".join(num(c) for v in values for c in (v if hasattr(v, "__iter__") else (v,)))
