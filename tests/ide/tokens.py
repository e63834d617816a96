"""Token trees as the IDE's macro server passes them, read from a case's
text and printed back as one line.

The case text is ordinary Rust, except that `⟦ ... ⟧` writes an invisible
group (delimiter None): what the compiler and the IDE make of a fragment
that `macro_rules!` forwards, and source text cannot otherwise write.
Comments are refused rather than read wrongly: a case has no need of them.
"""

from __future__ import annotations

import re
from dataclasses import dataclass, field
from typing import Callable, Optional, Union

# Literal kinds as the flat tree numbers them; a raw kind keeps its count of
# `#` apart.
LIT_BYTE, LIT_CHAR, LIT_INT, LIT_FLOAT, LIT_STR, LIT_STR_RAW = 1, 2, 3, 4, 5, 6
LIT_BYTE_STR, LIT_BYTE_STR_RAW, LIT_C_STR, LIT_C_STR_RAW = 7, 8, 9, 10

INVISIBLE_OPEN, INVISIBLE_CLOSE = "⟦", "⟧"
CLOSER = {"(": ")", "[": "]", "{": "}", None: INVISIBLE_CLOSE}
PUNCT_CHARS = "=<>!~+-*/%^&|@.,;:#$?'"


@dataclass
class Ident:
    text: str
    is_raw: bool = False
    span: int = 0


@dataclass
class Punct:
    char: str
    joint: bool = False
    span: int = 0


@dataclass
class Literal:
    kind: int
    symbol: str  # between the quotes, or the digits of a number
    suffix: str = ""
    hashes: int = 0
    span: int = 0

    def source(self) -> str:
        q = "#" * self.hashes
        s = self.symbol
        text = {
            LIT_BYTE: f"b'{s}'",
            LIT_CHAR: f"'{s}'",
            LIT_STR: f'"{s}"',
            LIT_STR_RAW: f'r{q}"{s}"{q}',
            LIT_BYTE_STR: f'b"{s}"',
            LIT_BYTE_STR_RAW: f'br{q}"{s}"{q}',
            LIT_C_STR: f'c"{s}"',
            LIT_C_STR_RAW: f'cr{q}"{s}"{q}',
        }.get(self.kind, s)
        return text + self.suffix


@dataclass
class Group:
    delim: Optional[str]  # "(", "[", "{", or None for an invisible group
    children: list = field(default_factory=list)
    open_span: int = 0
    close_span: int = 0


Token = Union[Ident, Punct, Literal, Group]


class LexError(Exception):
    pass


_QUOTED = {"": LIT_STR, "b": LIT_BYTE_STR, "c": LIT_C_STR}
_RAW = {"r": LIT_STR_RAW, "br": LIT_BYTE_STR_RAW, "cr": LIT_C_STR_RAW}
_WORD = re.compile(r"(r#)?([^\W\d]\w*)")
_NUMBER = re.compile(
    r"0x[0-9a-fA-F_]+|0o[0-7_]+|0b[01_]+"
    r"|\d[\d_]*\.(?![.\w])|\d[\d_]*(?:\.\d[\d_]*)?(?:[eE][+-]?[\d_]+)?"
)
_SUFFIX = re.compile(r"[^\W\d]\w*")
_STRING = re.compile(r'(b|c|)"((?:[^"\\]|\\.)*)"', re.S)
_RAW_STRING = re.compile(r'(br|cr|r)(#*)"')
# One character or escape, so that `'a, 'b` stays two lifetimes.
_CHAR = re.compile(r"(b?)'([^'\\]|\\u\{[0-9a-fA-F]*\}|\\x[0-9a-fA-F]{2}|\\.)'")


def lex(text: str, base: int, make_span: Callable[[int, int], int]) -> list:
    """The trees of `text`; `make_span(start, end)` gets byte offsets from
    `base` and gives the span id to store."""
    offsets = [0]
    for ch in text:
        offsets.append(offsets[-1] + len(ch.encode()))

    def span(i: int, j: int) -> int:
        return make_span(base + offsets[i], base + offsets[j])

    top: list = []
    stack: list = []  # (group, index of its opener)
    out = top
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c.isspace():
            i += 1
            continue
        if text.startswith(("//", "/*"), i):
            raise LexError(f"comment at {i}: write the case without it")
        if c in "([{" or c == INVISIBLE_OPEN:
            group = Group(None if c == INVISIBLE_OPEN else c, [], span(i, i + 1))
            stack.append((group, i))
            out.append(group)
            out = group.children
            i += 1
            continue
        if c in ")]}" or c == INVISIBLE_CLOSE:
            if not stack or CLOSER[stack[-1][0].delim] != c:
                raise LexError(f"unbalanced `{c}` at {i}")
            stack.pop()[0].close_span = span(i, i + 1)
            out = stack[-1][0].children if stack else top
            i += 1
            continue
        i = _leaf(text, i, out, span)
    if stack:
        raise LexError(f"unclosed `{stack[-1][0].delim or INVISIBLE_OPEN}` at {stack[-1][1]}")
    return top


def _leaf(text: str, i: int, out: list, span) -> int:
    """Reads the one leaf token at `i` into `out`; gives where it ends."""
    m = _RAW_STRING.match(text, i)
    if m:
        close = '"' + m.group(2)
        j = text.find(close, m.end())
        if j < 0:
            raise LexError(f"unterminated raw string at {i}")
        return _literal(text, i, j + len(close), out, span,
                        Literal(_RAW[m.group(1)], text[m.end():j], hashes=len(m.group(2))))
    m = _STRING.match(text, i)
    if m:
        return _literal(text, i, m.end(), out, span, Literal(_QUOTED[m.group(1)], m.group(2)))
    m = _CHAR.match(text, i)
    if m:
        kind = LIT_BYTE if m.group(1) else LIT_CHAR
        return _literal(text, i, m.end(), out, span, Literal(kind, m.group(2)))
    m = _WORD.match(text, i)
    if m:
        out.append(Ident(m.group(2), bool(m.group(1)), span(i, m.end())))
        return m.end()
    m = _NUMBER.match(text, i)
    if m:
        digits = m.group(0)
        based = digits[:2] in ("0x", "0o", "0b")
        kind = LIT_FLOAT if "." in digits or (not based and re.search("[eE]", digits)) else LIT_INT
        return _literal(text, i, m.end(), out, span, Literal(kind, digits))
    c = text[i]
    if c in PUNCT_CHARS:
        # Joint to a following punct, not to a lifetime's quote; that quote is
        # joint to its name.
        nxt = text[i + 1:i + 2]
        joint = c == "'" or (nxt != "" and nxt != "'" and nxt in PUNCT_CHARS)
        out.append(Punct(c, joint, span(i, i + 1)))
        return i + 1
    raise LexError(f"unexpected character {c!r} at {i}")


def _literal(text: str, i: int, j: int, out: list, span, lit: Literal) -> int:
    m = _SUFFIX.match(text, j)
    if m:
        lit.suffix, j = m.group(0), m.end()
    lit.span = span(i, j)
    out.append(lit)
    return j


def to_text(trees: list) -> str:
    """One line: tokens apart by single spaces, a joint punct glued to the
    next token, `(a)` and `[a]` tight, `{ a }` padded, an invisible group
    as `⟦a⟧`."""
    parts: list = []
    glue = True
    for t in trees:
        if not glue:
            parts.append(" ")
        glue = False
        if isinstance(t, Group):
            inner = to_text(t.children)
            if t.delim == "{":
                parts.append("{ " + inner + " }" if inner else "{}")
            else:
                parts.append((t.delim or INVISIBLE_OPEN) + inner + CLOSER[t.delim])
        elif isinstance(t, Ident):
            parts.append(("r#" if t.is_raw else "") + t.text)
        elif isinstance(t, Punct):
            parts.append(t.char)
            glue = t.joint
        else:
            parts.append(t.source())
    return "".join(parts)
