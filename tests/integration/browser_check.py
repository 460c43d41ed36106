#!/usr/bin/env python3
"""Opens saved pages in headless Chromium with the network off and reports
every image, style sheet, script, font or frame that failed to load.

Usage: browser_check.py FILE...

Chromium is driven over its DevTools pipe (--remote-debugging-pipe: commands
on fd 3, replies and events on fd 4, each message ending in a NUL byte), so
nothing but the Python standard library is needed. Each page is loaded in
turn; a request that fails (Network.loadingFailed), or a file:// response
that is not found, is printed as "FAIL <page> <type> <url> <error>".
Exit status: 0 when nothing failed, 1 when something did, 77 when Chromium
is missing or cannot start here.
"""
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

PAGE_TIMEOUT = 20.0  # seconds for one page to fire its load event


class Browser:
    def __init__(self, binary, profile):
        to_child_r, self._to_child = os.pipe()
        self._from_child, from_child_w = os.pipe()
        # The child reads commands on fd 3 and writes on fd 4.
        def wire():
            # Copies first: a pipe end may already be fd 3 or 4, and dup2
            # onto itself would leave it close-on-exec.
            read_end, write_end = os.dup(to_child_r), os.dup(from_child_w)
            os.dup2(read_end, 3)
            os.dup2(write_end, 4)
        self._proc = subprocess.Popen(
            [binary, "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--no-default-browser-check", "--disable-extensions", "--disable-sync",
             "--remote-debugging-pipe", "--user-data-dir=" + profile,
             # The network is off: every host resolves to nothing.
             "--host-resolver-rules=MAP * ~NOTFOUND", "--proxy-server=127.0.0.1:9",
             "--allow-file-access-from-files", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            # The pipe must survive as fds 3 and 4, which close_fds would
            # close after preexec_fn has put them there.
            preexec_fn=wire, close_fds=False)
        os.close(to_child_r)
        os.close(from_child_w)
        self._buffer = b""
        self._next_id = 0
        self.events = []

    def close(self):
        try:
            self.send("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self._proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._proc.kill()
            self._proc.wait()

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no answer from Chromium")
            ready, _, _ = select.select([self._from_child], [], [], left)
            if not ready:
                continue
            chunk = os.read(self._from_child, 1 << 16)
            if not chunk:
                raise EOFError("Chromium closed its pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=None, timeout=15.0):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_child, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read_message(deadline)
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def wait_for(self, method, session, timeout):
        deadline = time.monotonic() + timeout
        for i, event in enumerate(self.events):
            if event.get("method") == method and event.get("sessionId") == session:
                del self.events[i]
                return True
        while True:
            try:
                event = self._read_message(deadline)
            except TimeoutError:
                return False
            if event.get("method") == method and event.get("sessionId") == session:
                return True
            self.events.append(event)


def check(files):
    binary = shutil.which("chromium") or shutil.which("chromium-browser")
    if not binary:
        print("SKIP chromium is not installed")
        return 77
    failures = 0
    with tempfile.TemporaryDirectory() as profile:
        browser = Browser(binary, profile)
        try:
            target = browser.send("Target.createTarget", {"url": "about:blank"}, timeout=60)
            session = browser.send("Target.attachToTarget",
                                   {"targetId": target["targetId"], "flatten": True})["sessionId"]
            browser.send("Network.enable", session=session)
            browser.send("Page.enable", session=session)
        except (TimeoutError, EOFError, RuntimeError, OSError) as error:
            print("SKIP chromium cannot start here: %s" % error)
            browser.close()
            return 77
        try:
            for path in files:
                browser.events.clear()
                url = "file://" + os.path.abspath(path)
                browser.send("Page.navigate", {"url": url}, session=session)
                if not browser.wait_for("Page.loadEventFired", session, PAGE_TIMEOUT):
                    print("FAIL %s Document %s %s" % (path, url, "no load event"))
                    failures += 1
                    continue
                # Let late requests (frames, lazy images) settle.
                end = time.monotonic() + 0.3
                while browser.wait_for("Network.loadingFinished-none", session,
                                       max(0.0, end - time.monotonic())):
                    pass
                requests = {}
                for event in browser.events:
                    if event.get("sessionId") != session:
                        continue
                    params = event.get("params", {})
                    if event.get("method") == "Network.requestWillBeSent":
                        requests[params["requestId"]] = (params["request"]["url"],
                                                         params.get("type", "Other"))
                    elif event.get("method") == "Network.loadingFailed":
                        request_url, kind = requests.get(params["requestId"], ("?", "Other"))
                        kind = params.get("type", kind)
                        print("FAIL %s %s %s %s" % (path, kind, request_url,
                                                    params.get("errorText", "")))
                        failures += 1
        finally:
            browser.close()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(check(sys.argv[1:]))
