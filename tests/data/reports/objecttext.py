"""The byte format of the report data fixtures, shared by the make_*_fixtures.py scripts.

An object string is a class tag ("<>Tag<>") followed by a map text; lists and maps use the
separator bytes FS GS (map), RS US (list), ENQ (items), CAN (key/value). The files hold those
bytes as they are, so a host can pass a file's content unchanged as the report data.
"""
import os

FS, GS, RS, US, ENQ, CAN = "\x1c", "\x1d", "\x1e", "\x1f", "\x05", "\x18"
HERE = os.path.dirname(os.path.abspath(__file__))


def lst(items):
    """A list text of the item texts."""
    return RS + (ENQ + " ").join(items) + US


def mp(entries):
    """A map text of a dict or of (key, value) pairs, in their order."""
    if isinstance(entries, dict):
        entries = list(entries.items())
    return FS + (ENQ + " ").join(k + CAN + v for k, v in entries) + GS


def tagged(tag, entries):
    """An object string: the class tag, then the map text of `entries`."""
    return "<>" + tag + "<>" + mp(entries)


def obj(tag, texts, lists=None):
    """An object string of plain texts, then lists (each a list of item texts)."""
    return tagged(tag, list(texts.items()) + [(k, lst(v)) for k, v in (lists or {}).items()])


def write(name, text, encoding="cp1252"):
    """Writes `text` as the fixture `name` next to the scripts."""
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(text.encode(encoding))
