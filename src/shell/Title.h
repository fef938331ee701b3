// SPDX-License-Identifier: MIT
// The application's title: the name the program file was started under.
#pragma once

#include <string>
#include <string_view>

namespace trajectory {

// The file name of programPath without its folder and its extension: "/usr/bin/trajectory" and
// "C:\Program Files\trajectory\trajectory.exe" both give "trajectory", "traj.bin" gives "traj".
// Both "/" and "\" end a folder. A leading dot belongs to the name (".traj" stays ".traj").
std::string ApplicationTitle(std::string_view programPath);

} // namespace trajectory
