#!/usr/bin/env python3
"""vantrel-invoke.exe under Wine with arguments outside the ANSI code page: each reaches the command
whole. Arguments: the emulator, vantrel-invoke.exe."""
import json
import os
import subprocess
import sys

emulator, invoke = sys.argv[1:3]
# Wine reads the Unix arguments in the locale's character set.
environment = dict(os.environ, LC_ALL="C.UTF-8")


def run(*args):
    return subprocess.run([emulator, invoke, *args], capture_output=True, env=environment)


for name in ("é", "Jürgen", "日本", "Ärger Café 日本", "😀 Σ"):
    answer = run("greet", json.dumps({"name": name}, ensure_ascii=False))
    assert answer.returncode == 0, (name, answer.returncode, answer.stderr.decode(errors="replace"))
    greeting = json.loads(answer.stdout.decode())
    assert greeting == f"Hello, {name}! You've been greeted from the native host.", (name, greeting)

unknown = run("grüß_日本")
assert unknown.returncode == 1, unknown
assert "grüß_日本" in unknown.stderr.decode(), unknown.stderr
print("vantrel-invoke under Wine: non-ASCII arguments arrive whole")
