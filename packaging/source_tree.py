# SPDX-License-Identifier: MIT
"""What a build takes from the source tree: its files and its date.

    source_tree.py files TOP    the files, NUL-separated, relative to TOP
    source_tree.py epoch TOP    SOURCE_DATE_EPOCH

In a git checkout (TOP its top, git installed), the files are those git tracks and those it would
add (not ignored), as they are in the working tree, and the date is the last commit's. In a tree
without git (git not installed, a downloaded archive, the tree that `dpkg-source -x` unpacks), the
files are every file but those that .gitignore names (and .git and .pc), and the date is the
newest debian/changelog entry's, as dpkg-parsechangelog gives it to Debian's own tools.
SOURCE_DATE_EPOCH, when set, wins over both."""

import fnmatch
import os
import shutil
import subprocess
import sys


def git_checkout(top):
    """True when TOP is the top of a git checkout and git is there to read it."""
    if shutil.which("git") is None:
        return False
    result = subprocess.run(["git", "-C", top, "rev-parse", "--show-toplevel"],
                            capture_output=True, text=True)
    return (result.returncode == 0
            and os.path.realpath(result.stdout.strip()) == os.path.realpath(top))


def ignored_patterns(top):
    """.gitignore's patterns as (pattern, anchored, directories only). Only the forms this
    project's .gitignore uses are read: a name or glob, anchored by a slash at its start or in
    its middle, a directory by a slash at its end; a negation is refused. Git's own folder and
    quilt's record of the applied patches (which `dpkg-source -x` leaves) are never sources."""
    patterns = [(".git", True, False), (".pc", True, False)]
    path = os.path.join(top, ".gitignore")
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                line = line.strip()
                if not line or line.startswith("#"):
                    continue
                if line.startswith("!"):
                    raise SystemExit(f"{path}: a negated pattern ({line}) is not read here")
                directory = line.endswith("/")
                line = line.rstrip("/")
                anchored = "/" in line
                patterns.append((line.lstrip("/"), anchored, directory))
    return patterns


def is_ignored(relative, is_directory, patterns):
    for pattern, anchored, directory in patterns:
        if directory and not is_directory:
            continue
        subject = relative if anchored else os.path.basename(relative)
        if fnmatch.fnmatchcase(subject, pattern):
            return True
    return False


def files(top):
    """The tree's files (existing regular files), sorted, relative to TOP."""
    if git_checkout(top):
        out = subprocess.run(["git", "-C", top, "ls-files", "-z", "--cached", "--others",
                              "--exclude-standard"], check=True, capture_output=True).stdout
        names = [n for n in out.decode().split("\0") if n]
    else:
        patterns = ignored_patterns(top)
        names = []
        for folder, dirs, entries in os.walk(top):
            relative = os.path.relpath(folder, top)
            prefix = "" if relative == "." else relative + "/"
            dirs[:] = sorted(d for d in dirs if not is_ignored(prefix + d, True, patterns))
            names.extend(prefix + e for e in entries
                         if not is_ignored(prefix + e, False, patterns))
    # A file deleted but not yet committed is not one.
    return sorted(n for n in set(names) if os.path.isfile(os.path.join(top, n)))


def epoch(top):
    """SOURCE_DATE_EPOCH: as set, else the last commit's time, else the changelog's."""
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    if git_checkout(top):
        result = subprocess.run(["git", "-C", top, "log", "-1", "--format=%ct"],
                                capture_output=True, text=True)
        if result.returncode == 0 and result.stdout.strip():
            return int(result.stdout)
    return int(subprocess.run(["dpkg-parsechangelog", "-l",
                               os.path.join(top, "debian", "changelog"), "-S", "Timestamp"],
                              check=True, capture_output=True, text=True).stdout)


def main(argv):
    if len(argv) != 3 or argv[1] not in ("files", "epoch"):
        raise SystemExit(__doc__)
    top = os.path.abspath(argv[2])
    if argv[1] == "epoch":
        print(epoch(top))
    else:
        sys.stdout.buffer.write(b"".join(n.encode() + b"\0" for n in files(top)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
