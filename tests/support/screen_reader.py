# SPDX-License-Identifier: MIT
"""What a blind user hears: Debian's screen reader Orca on an X display of the tests, with
speech-dispatcher's generic output module writing every utterance and the language it was sent
in to a file instead of a sound card.

The display, its session bus and XDG_RUNTIME_DIR are the caller's (env); this module adds a
window manager (Orca follows the active window), a private speech-dispatcher and Orca itself,
with settings of their own in a folder of the caller's, so nothing of the user's is read or
written. Orca keeps its debug output in a buffer until it exits unless it writes to a terminal,
so it runs under script(1), whose pseudo-terminal is copied to a file as it comes."""

import fcntl
import os
import re
import tempfile
import signal
import subprocess
import time
import unittest

from xdisplay import wait_for

# One utterance as the generic module writes it: the language, a tab, the text, then a record
# separator (the text may hold line breaks).
_RECORD = "\x1e"

_SPEECHD_CONF = """\
AddModule "generic" "sd_generic" "generic.conf"
DefaultModule generic
LogDir "{folder}"
# The generic module opens the sound device although its command writes to a file: ALSA's null
# device, which the caller's environment names as the default.
AudioOutputMethod "alsa"
AudioALSADevice "default"
"""

# $LANGUAGE is the language of the voice the utterance was sent to; $DATA its text, with single
# quotes made safe by the module. One chunk per utterance: no delimiters split it.
_GENERIC_CONF = """\
GenericExecuteSynth "printf '%s\\\\t%s\\\\036' '$LANGUAGE' '$DATA' >> {spoken}"
GenericDelimiters ""
GenericMaxChunkLength 1000000
GenericLanguage "en" "en" "utf-8"
GenericLanguage "en-us" "en-us" "utf-8"
GenericLanguage "en-gb" "en-gb" "utf-8"
GenericLanguage "ru" "ru" "utf-8"
AddVoice "en" "MALE1" "en"
AddVoice "ru" "MALE1" "ru"
"""

# The window manager's settings: no key of its own. Its default ones take keys that Orca's
# commands use before Orca sees them (Alt+Shift with an arrow, Orca's table navigation, moves
# a window to another desktop).
_OPENBOX_RC = """\
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc"><keyboard></keyboard></openbox_config>
"""


def orca_version():
    """Orca's version, as "43.1" (Orca 43 prints only that, Orca 48 "Orca version 48.1, ...")."""
    printed = subprocess.run(["orca", "--version"], stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, timeout=30).stdout
    found = re.search(r"\d+(?:\.\d+)+", printed)
    return found.group(0) if found else "of unknown version"


def other_orca():
    """Whether an Orca of this user runs already: Orca refuses to start beside it."""
    return subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                          stdout=subprocess.DEVNULL).returncode == 0


class ScreenReader:
    """Orca and its speech, started on the caller's display and bus; stop() ends both. Raises
    unittest.SkipTest where another Orca of this user runs (the user's own screen reader): Orca
    starts only once a user, and the test never replaces the user's."""

    def __init__(self, env, folder, window_manager=True):
        # One Orca a user: the tests' own screen readers take turns (a lock held until stop()),
        # and the user's own is never replaced.
        self.lock = open(os.path.join(tempfile.gettempdir(),
                                      f"trajectory-orca-{os.getuid()}.lock"), "w")
        wait_for(lambda: self._locked(), 280, "the other tests' screen readers to end")
        if other_orca():
            self.lock.close()
            raise unittest.SkipTest("another Orca runs for this user")
        self.folder = folder
        self.version = orca_version()
        self.spoken_file = os.path.join(folder, "spoken.txt")
        self.debug_file = os.path.join(folder, "orca-debug.txt")
        config = os.path.join(folder, "config")
        speechd = os.path.join(config, "speech-dispatcher")
        os.makedirs(os.path.join(speechd, "modules"), exist_ok=True)
        with open(os.path.join(speechd, "speechd.conf"), "w", encoding="utf-8") as f:
            f.write(_SPEECHD_CONF.format(folder=folder))
        with open(os.path.join(speechd, "modules", "generic.conf"), "w", encoding="utf-8") as f:
            f.write(_GENERIC_CONF.format(spoken=self.spoken_file))
        os.makedirs(os.path.join(config, "openbox"), exist_ok=True)
        with open(os.path.join(config, "openbox", "rc.xml"), "w", encoding="utf-8") as f:
            f.write(_OPENBOX_RC)
        asound = os.path.join(folder, "asound.conf")
        with open(asound, "w", encoding="utf-8") as f:
            f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
        open(self.spoken_file, "w").close()
        socket = os.path.join(folder, "speechd.sock")
        prefs = os.path.join(folder, "orca")
        os.makedirs(prefs, exist_ok=True)
        self.env = dict(env, XDG_CONFIG_HOME=config, SPEECHD_ADDRESS="unix_socket:" + socket,
                        ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:" + asound,
                        LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8")
        self.processes = []
        self.orca = None
        log = open(os.path.join(folder, "screen-reader.log"), "ab")
        if window_manager:
            self.processes.append(subprocess.Popen(["openbox"], env=self.env, stdout=log,
                                                   stderr=log))
        self.processes.append(subprocess.Popen(
            ["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", speechd,
             "--communication-method", "unix_socket", "--socket-path", socket,
             "--log-dir", folder], env=self.env, stdin=subprocess.DEVNULL, stdout=log,
            stderr=log))
        try:
            wait_for(lambda: os.path.exists(socket), 20, "speech-dispatcher's socket")
        except BaseException:
            self.stop()
            raise
        self.orca = subprocess.Popen(
            ["script", "--quiet", "--flush", "--command",
             f"orca --user-prefs {prefs} --debug-file=/dev/tty", self.debug_file],
            env=self.env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=log)
        self.processes.append(self.orca)
        log.close()
        try:
            # Orca greets as it starts listening, in each release's own words: ready once the
            # first words reach the speech server and can be read back from its debug output.
            wait_for(self.voiced, 60, "Orca's first words at the speech server")
            wait_for(self.said, 10, "Orca's first words in its debug output "
                     f"(no SPEECH OUTPUT line read in {self.debug_file})")
        except BaseException:
            self.stop()
            raise

    def _locked(self):
        try:
            fcntl.flock(self.lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return True
        except BlockingIOError:
            return False

    def stop(self, send_key=None):
        """Ends Orca, then the rest. Orca may wait for an input event before it notices a
        SIGTERM: send_key() gives it one."""
        for p in reversed(self.processes):
            if p is self.orca:
                # Orca, under script's pseudo-terminal: script ends (and reaps it) once it has
                # ended, so that no Orca is left behind, not even as a zombie, to stop the next
                # one from starting.
                self._signal_orca(signal.SIGTERM)
                if not self._orca_ended(5) and send_key is not None:
                    send_key()
                if not self._orca_ended(5):
                    self._signal_orca(signal.SIGKILL)
                    self._orca_ended(5)
                continue
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait(5)
        self.lock.close()  # and with it the lock

    def _signal_orca(self, number):
        """Signals what runs under script (the shell and Orca, or Orca alone), not script."""
        found, i = [self.orca.pid], 0
        while i < len(found):
            found += [int(pid) for pid in subprocess.run(
                ["pgrep", "-P", str(found[i])], capture_output=True, text=True).stdout.split()]
            i += 1
        for pid in reversed(found[1:]):
            try:
                os.kill(pid, number)
            except ProcessLookupError:
                pass

    def _orca_ended(self, timeout):
        try:
            self.orca.wait(timeout)
            return True
        except subprocess.TimeoutExpired:
            return False

    # -- what was said, and to which voice -----------------------------------------------------

    # "SPEECH OUTPUT: 'text' voice", the voice a dict's repr: flat in Orca 43, holding the voice
    # family's dict in Orca 48, and in a list where Orca picked the voice for the text (a table
    # cell's header). The text may hold quotes and line breaks; the voice ends the line.
    _SAID = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\[?\{(?:[^{}\n]|\{[^{}\n]*\})*\}\]?$",
                       re.S | re.M)

    def said(self):
        """Everything Orca has said so far, in order: the texts it handed to speech."""
        try:
            with open(self.debug_file, encoding="utf-8", errors="replace") as f:
                text = f.read().replace("\r\n", "\n")
        except FileNotFoundError:  # before script has made it
            return []
        # A text's later lines are indented to the debug output's margin.
        return [m.group(1).replace("\n" + " " * 18, "\n") for m in self._SAID.finditer(text)]

    def mark(self):
        """A place in what was said, for said_since()."""
        return len(self.said())

    def said_since(self, mark):
        return self.said()[mark:]

    def wait_said(self, pattern, timeout=20, since=0):
        """The first text said after since that matches the regular expression pattern."""
        regex = re.compile(pattern)
        return wait_for(lambda: next((t for t in self.said_since(since) if regex.search(t)),
                                     None), timeout, f"Orca to say {pattern!r}")

    def settle(self, quiet=1.0, timeout=20):
        """Waits until Orca has said nothing new for quiet seconds."""
        deadline = time.monotonic() + timeout
        count, since = self.mark(), time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.1)
            now = self.mark()
            if now != count:
                count, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return
        raise AssertionError("the screen reader did not fall silent")

    def voiced(self):
        """[(language, text)] of every utterance that reached the speech server's output module,
        with the language of the voice it was sent to. (The server drops an utterance that a
        newer one overtakes before the module takes it, so this may hold fewer than said().)"""
        with open(self.spoken_file, encoding="utf-8", errors="replace") as f:
            records = f.read().split(_RECORD)
        return [tuple(r.split("\t", 1)) for r in records if "\t" in r]

    def wait_voiced(self, pattern, timeout=10):
        """voiced() once an utterance matching the regular expression pattern is in it."""
        regex = re.compile(pattern)

        def probe():
            voiced = self.voiced()
            return voiced if any(regex.search(t) for _, t in voiced) else None
        return wait_for(probe, timeout, f"{pattern!r} at the speech server")

    def debug_mark(self):
        """A place in Orca's debug output, for debug_lines()."""
        return os.path.getsize(self.debug_file)

    def debug_lines(self, pattern, since=0):
        """The lines of Orca's debug output after the place since that match the regular
        expression pattern."""
        with open(self.debug_file, "rb") as f:
            f.seek(since)
            text = f.read().decode("utf-8", errors="replace")
        return [line.rstrip("\r") for line in text.split("\n") if re.search(pattern, line)]
