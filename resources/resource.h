// SPDX-License-Identifier: MIT
// Identifiers of the Windows resources (trajectory.rc), shared with the program's code.
#pragma once

#define IDI_TRAJECTORY 1

// The error dialog where the task dialog is missing.
#define IDD_ERROR 100
#define IDC_ERROR_ICON 101
#define IDC_ERROR_TEXT 102
