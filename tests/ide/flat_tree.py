"""The server's "flat tree": one token tree as arrays of numbers.

Subtree 0 is the root. Every subtree's children sit together in
`token_tree`, each as `index << 2 | tag` into the array of its kind (tag 0
subtree, 1 literal, 2 punct, 3 ident); subtrees are numbered breadth first,
so a subtree's children always come after it. Rows, of the API version this
driver speaks (6):
  subtree  [open span, close span, delimiter, first child, end of children]
  literal  [span, text of the symbol, kind | hashes << 8, text of the suffix or NONE]
  punct    [span, character code, 1 if joint]
  ident    [span, text, 1 if raw]
Texts are indices into `text`.
"""

from __future__ import annotations

from tokens import Group, Ident, Literal, Punct

NONE = 0xFFFF_FFFF
DELIMITERS = {None: 0, "(": 1, "{": 2, "[": 3}


def write(root: Group) -> dict:
    arrays = {name: [] for name in ("subtree", "literal", "punct", "ident", "token_tree", "text")}
    texts: dict = {}

    def text(s: str) -> int:
        if s not in texts:
            texts[s] = len(arrays["text"])
            arrays["text"].append(s)
        return texts[s]

    def subtree(g: Group) -> int:
        arrays["subtree"].append([g.open_span, g.close_span, DELIMITERS[g.delim], NONE, NONE])
        return len(arrays["subtree"]) - 1

    queue = [(subtree(root), root)]
    while queue:
        index, group = queue.pop(0)
        first = len(arrays["token_tree"])
        arrays["subtree"][index][3:5] = [first, first + len(group.children)]
        for t in group.children:
            if isinstance(t, Group):
                child = subtree(t)
                queue.append((child, t))
                entry = child << 2
            elif isinstance(t, Literal):
                suffix = text(t.suffix) if t.suffix else NONE
                entry = len(arrays["literal"]) << 2 | 1
                arrays["literal"].append([t.span, text(t.symbol), t.kind | t.hashes << 8, suffix])
            elif isinstance(t, Punct):
                entry = len(arrays["punct"]) << 2 | 2
                arrays["punct"].append([t.span, ord(t.char), int(t.joint)])
            else:
                entry = len(arrays["ident"]) << 2 | 3
                arrays["ident"].append([t.span, text(t.text), int(t.is_raw)])
            arrays["token_tree"].append(entry)
    for name in ("subtree", "literal", "punct", "ident"):
        arrays[name] = [x for row in arrays[name] for x in row]
    return arrays


def read(tree: dict) -> Group:
    def rows(name: str, width: int) -> list:
        xs = tree[name]
        if len(xs) % width:
            raise ValueError(f"flat tree: `{name}` holds {len(xs)} numbers, not rows of {width}")
        return [xs[k:k + width] for k in range(0, len(xs), width)]

    subtrees, literals = rows("subtree", 5), rows("literal", 4)
    puncts, idents = rows("punct", 3), rows("ident", 3)
    text, entries = tree["text"], tree["token_tree"]
    if not subtrees:
        raise ValueError("flat tree without a root")
    delimiters = {code: d for d, code in DELIMITERS.items()}
    built: list = [None] * len(subtrees)
    for i in range(len(subtrees) - 1, -1, -1):
        open_span, close_span, delim, first, end = subtrees[i]
        group = Group(delimiters[delim], [], open_span, close_span)
        for entry in entries[first:end]:
            tag, k = entry & 3, entry >> 2
            if tag == 0:
                group.children.append(built[k])
            elif tag == 1:
                span, symbol, kind, suffix = literals[k]
                suffix_text = "" if suffix == NONE else text[suffix]
                literal = Literal(kind & 0xFF, text[symbol], suffix_text, kind >> 8, span)
                group.children.append(literal)
            elif tag == 2:
                span, char, joint = puncts[k]
                group.children.append(Punct(chr(char), joint == 1, span))
            else:
                span, name, raw = idents[k]
                group.children.append(Ident(text[name], raw == 1, span))
        built[i] = group
    return built[0]
