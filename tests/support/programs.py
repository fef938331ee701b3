# SPDX-License-Identifier: MIT
"""The programs that a test starts, each ended by the test whatever became of it."""


def stop(process, timeout=10):
    """Kills the process unless it has ended already, and waits up to timeout seconds for it;
    returns its exit status."""
    if process.poll() is None:
        process.kill()
    return process.wait(timeout)
