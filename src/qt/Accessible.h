// SPDX-License-Identifier: MIT
// What screen readers see of the program's own widgets, through one factory for all of them.
#pragma once

// Has Qt's accessibility answer TEdit, TLabel and TErrorDialog with their own interfaces. Each
// of those widgets calls it as it is made; the factory is installed once a process.
void InstallAccessibleFactory();
