#!/usr/bin/env python3
"""Time from a change to its diagnostics in `sonalith lsp`, on generated dense
tuning files of the sizes given (in KB), as an editor sees it: the file is
opened, then one incremental change (an unquoted value, then its fix) is sent
and the clock runs until the diagnostics of that version arrive. A burst of
changes shows the stale versions being dropped: the time is from the last
change of the burst to its diagnostics. Then a hover sent right after a
change, and last the document's symbols. Beside them, `sonalith lint` alone on
the same file, the floor that change to diagnostics is held to.

    bench/lsp_latency.py build/default/bin/sonalith 50 20480
"""
import json
import statistics
import os
import subprocess
import sys
import tempfile
import time


def dense(size):
    head = ('<?xml version="1.0"?>\n<device_data>\n  <xml_version value="2.2"/>\n'
            '  <constant>\n    <rate fs_48000="48000"/>\n    <lift gain="3"/>\n  </constant>\n'
            '  <setting>\n    <mode value="1"/>\n  </setting>\n')
    parts = [head]
    total = len(head)
    n = 0
    while total < size:
        block = ('  <endpoint type="speaker" operating_mode="m%d" brand="B" model="M">\n'
                 '    <profile type="music"><tuning-cp>' % n +
                 ''.join('<e%d value="%d"/><p%d preset="lift"/>' % (i, i, i) for i in range(15)) +
                 '</tuning-cp></profile>\n  </endpoint>\n')
        parts.append(block)
        total += len(block)
        n += 1
    parts.append('</device_data>\n')
    return ''.join(parts)


class Server:
    def __init__(self, tool):
        self.p = subprocess.Popen([tool, 'lsp'], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.next_id = 1

    def send(self, message):
        body = json.dumps(message).encode()
        self.p.stdin.write(b'Content-Length: %d\r\n\r\n' % len(body) + body)
        self.p.stdin.flush()

    def read(self):
        length = None
        while True:
            line = self.p.stdout.readline()
            if line in (b'\r\n', b''):
                break
            if line.lower().startswith(b'content-length:'):
                length = int(line.split(b':')[1])
        return json.loads(self.p.stdout.read(length))

    def wait_diagnostics(self, version):
        seen = []
        while True:
            m = self.read()
            if m.get('method') == 'textDocument/publishDiagnostics':
                seen.append(m['params'].get('version'))
                if m['params'].get('version') == version:
                    return m['params']['diagnostics'], seen


def change(version, line, text):
    return {'jsonrpc': '2.0', 'method': 'textDocument/didChange',
            'params': {'textDocument': {'uri': 'file:///bench.xml', 'version': version},
                       'contentChanges': [{'range': {'start': {'line': line, 'character': 0},
                                                     'end': {'line': line, 'character': 0}},
                                           'text': text}]}}


def measure(tool, kilobytes, rounds=5):
    text = dense(kilobytes * 1024)
    s = Server(tool)
    s.send({'jsonrpc': '2.0', 'id': 0, 'method': 'initialize', 'params': {'capabilities': {}}})
    s.read()
    s.send({'jsonrpc': '2.0', 'method': 'initialized', 'params': {}})
    start = time.perf_counter()
    s.send({'jsonrpc': '2.0', 'method': 'textDocument/didOpen',
            'params': {'textDocument': {'uri': 'file:///bench.xml', 'languageId': 'xml',
                                        'version': 1, 'text': text}}})
    s.wait_diagnostics(1)
    opened = time.perf_counter() - start
    times = []
    version = 1
    for _ in range(rounds):
        version += 1
        start = time.perf_counter()
        s.send(change(version, 9, '    <bad x=1/>\n'))
        found, _ = s.wait_diagnostics(version)
        times.append(time.perf_counter() - start)
        assert any(d['code'] == 'unquoted-attribute' for d in found)
        version += 1
        s.send({'jsonrpc': '2.0', 'method': 'textDocument/didChange',
                'params': {'textDocument': {'uri': 'file:///bench.xml', 'version': version},
                           'contentChanges': [{'range': {'start': {'line': 9, 'character': 0},
                                                         'end': {'line': 10, 'character': 0}},
                                               'text': ''}]}})
        s.wait_diagnostics(version)
    # A burst of 10 changes typed faster than they are linted.
    first = version + 1
    for k in range(10):
        version += 1
        s.send(change(version, 9, '    <k%d/>\n' % k))
    start = time.perf_counter()
    _, seen = s.wait_diagnostics(version)
    burst = time.perf_counter() - start
    published = [v for v in seen if v is not None and v >= first]
    # A hover sent right after a change is answered while the change's lint
    # runs on the worker.
    version += 1
    s.send(change(version, 9, '    <h/>\n'))
    start = time.perf_counter()
    s.send({'jsonrpc': '2.0', 'id': 50, 'method': 'textDocument/hover',
            'params': {'textDocument': {'uri': 'file:///bench.xml'},
                       'position': {'line': 15, 'character': 40}}})
    while True:
        m = s.read()
        if m.get('id') == 50:
            break
    hover = time.perf_counter() - start
    s.wait_diagnostics(version)
    start = time.perf_counter()
    s.send({'jsonrpc': '2.0', 'id': 60, 'method': 'textDocument/documentSymbol',
            'params': {'textDocument': {'uri': 'file:///bench.xml'}}})
    while True:
        m = s.read()
        if m.get('id') == 60:
            break
    symbols = time.perf_counter() - start
    symbols_size = len(json.dumps(m['result']))
    s.send({'jsonrpc': '2.0', 'id': 99, 'method': 'shutdown'})
    s.send({'jsonrpc': '2.0', 'method': 'exit'})
    s.p.wait()
    return len(text), opened, times, burst, published, hover, symbols, symbols_size


def lint_alone(tool, text, rounds=5):
    """The median time of `sonalith lint` on the text as a file."""
    with tempfile.NamedTemporaryFile('w', suffix='.xml', delete=False) as f:
        f.write(text)
    try:
        times = []
        for _ in range(rounds):
            start = time.perf_counter()
            subprocess.run([tool, 'lint', f.name], stdout=subprocess.DEVNULL)
            times.append(time.perf_counter() - start)
        return statistics.median(times)
    finally:
        os.unlink(f.name)


def main():
    tool = sys.argv[1]
    for kilobytes in [int(a) for a in sys.argv[2:]] or [50, 20480]:
        lint = lint_alone(tool, dense(kilobytes * 1024))
        size, opened, times, burst, published, hover, symbols, symbols_size = measure(
            tool, kilobytes)
        change = statistics.median(times)
        print('%9d bytes: lint alone %.3f s; open to diagnostics %.3f s; change to diagnostics '
              'median %.3f s (%.2fx lint; min %.3f, max %.3f, %d rounds); last of a burst of 10 '
              'changes %.3f s, versions published of the 10: %s; hover right after a change '
              '%.3f s; documentSymbol %.3f s, %d bytes'
              % (size, lint, opened, change, change / lint, min(times), max(times), len(times),
                 burst, published, hover, symbols, symbols_size))


if __name__ == '__main__':
    main()
