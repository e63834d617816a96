"""The IDE's proc-macro server, spoken to as the IDE does: one JSON object a
line each way ("json-legacy"), in the IDE's span mode.

  {"ApiVersionCheck":{}}                      -> {"ApiVersionCheck":6}
  {"SetConfig":{"span_mode":"RustAnalyzer"}}  -> the same, echoed
  {"ExpandMacro":{...}}                       -> {"ExpandMacroExtended":{"Ok":{"tree":...}}}
                                                 or {"ExpandMacroExtended":{"Err":"..."}}

In that span mode a span is an index into the `span_data_table` sent with
the call: five numbers per span, [file id | edition << 23, anchor AST id,
start, end, syntax context], start and end being byte offsets from the
anchor. The answer comes with a table of its own, which `span_range` reads.
"""

from __future__ import annotations

import json
import os
import queue
import subprocess
import tempfile
import threading

import flat_tree
from tokens import Group, lex

API_VERSION = 6
EDITION_2021 = 2
FILE_ID = 0 | EDITION_2021 << 23
# An attribute's AST id; kind 0 would mark the spans the IDE made up itself.
ANCHOR = 12 << 27
ROOT_CONTEXT = 0xFFFF_FFFF - 0xFF - 1 - EDITION_2021
CALL_SITE, MIXED_SITE, DEF_SITE = 1, 2, 3  # contexts that are not the root's


class ServerError(Exception):
    """The server's own answer to a call it could not serve: a macro's panic,
    a dylib it cannot load."""


class ProtocolError(Exception):
    """The server died, hung, or answered out of turn."""


def server_path() -> str:
    sysroot = subprocess.run(["rustc", "--print", "sysroot"], check=True, capture_output=True,
                             text=True).stdout.strip()
    return os.path.join(sysroot, "libexec", "rust-analyzer-proc-macro-srv")


class MacroServer:
    """One server process for many expansions; a context manager."""

    def __init__(self, path: str, timeout: float = 60.0):
        self.timeout = timeout
        self.stderr = tempfile.TemporaryFile(mode="w+")
        # The server refuses to start without this variable.
        env = dict(os.environ, RUST_ANALYZER_INTERNALS_DO_NOT_USE="this is unstable")
        self.proc = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self.stderr, env=env, text=True, encoding="utf-8")
        self.lines: queue.Queue = queue.Queue()
        self.answer_spans: list = []  # the table of the last expansion's answer
        self.item_at = 0  # where the last expansion's item starts
        threading.Thread(target=self._read_lines, daemon=True).start()
        try:
            version = self._call("ApiVersionCheck", {})
            if version != API_VERSION:
                raise ProtocolError(f"server speaks API version {version}, "
                                    f"this driver {API_VERSION}")
            config = self._call("SetConfig", {"span_mode": "RustAnalyzer"})
            if config != {"span_mode": "RustAnalyzer"}:
                raise ProtocolError(f"server refused the IDE's span mode: {config!r}")
        except BaseException:
            self.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self.proc.poll() is None:
            self.proc.stdin.close()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.stderr.close()

    def _read_lines(self):
        for line in self.proc.stdout:
            self.lines.put(line)
        self.lines.put(None)

    def call_line(self, request: str) -> str:
        """The answer line to one request line (a JSON object and its "\\n"),
        for callers that write a large request themselves."""
        try:
            self.proc.stdin.write(request)
            self.proc.stdin.flush()
        except OSError:
            raise ProtocolError(self._died())
        while True:
            try:
                line = self.lines.get(timeout=self.timeout)
            except queue.Empty:
                raise ProtocolError(f"no answer to {request[:40]} within {self.timeout:g} s")
            if line is None:
                raise ProtocolError(self._died())
            if line.startswith("{"):  # the server passes over other lines too
                return line

    def _call(self, kind: str, body, answer: str = ""):
        line = self.call_line(json.dumps({kind: body}, ensure_ascii=False) + "\n")
        reply = json.loads(line)
        want = answer or kind
        if list(reply) != [want]:
            raise ProtocolError(f"{kind} answered with {line[:200]}")
        return reply[want]

    def _died(self) -> str:
        try:
            self.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass
        self.stderr.seek(0)
        return f"server exited with status {self.proc.returncode}: {self.stderr.read().strip()}"

    def span_range(self, span: int) -> tuple:
        """The byte offsets of a span of the last answer, counted from the
        start of its item."""
        start, end = self.answer_spans[span * 5 + 2:span * 5 + 4]
        return start - self.item_at, end - self.item_at

    def expand(self, dylib: str, name: str, item: str, attr: str = "") -> list:
        """The trees of `#[name(attr)] item`, expanded; raises ServerError."""
        spans: list = []

        def span(start: int, end: int, context: int = ROOT_CONTEXT) -> int:
            spans.extend([FILE_ID, ANCHOR, start, end, context])
            return len(spans) // 5 - 1

        # Laid out as `#[name(attr)]\nitem`, the offsets counted from its start.
        name_at = len("#[")
        attr_at = name_at + len(name.encode()) + len("(")
        item_at = attr_at + len(attr.encode()) + len(")]\n")
        call = (name_at, name_at + len(name.encode()))
        sites = {"def_site": span(*call, DEF_SITE), "call_site": span(*call, CALL_SITE),
                 "mixed_site": span(*call, MIXED_SITE)}

        def stream(text: str, at: int) -> dict:
            trees = lex(text, at, span)
            end = at + len(text.encode())
            return flat_tree.write(Group(None, trees, span(at, at), span(end, end)))

        task = {
            "lib": os.path.abspath(dylib),
            "env": [],
            "current_dir": os.getcwd(),
            "macro_body": stream(item, item_at),
            "macro_name": name,
            "attributes": stream(attr, attr_at),
            "has_global_spans": sites,
            "span_data_table": spans,
        }
        result = self._call("ExpandMacro", task, "ExpandMacroExtended")
        if "Err" in result:
            raise ServerError(result["Err"])
        self.answer_spans = result["Ok"].get("span_data_table", [])
        self.item_at = item_at
        root = flat_tree.read(result["Ok"]["tree"])
        # Several trees come back inside an invisible root; one group, as the root.
        return root.children if root.delim is None else [root]
