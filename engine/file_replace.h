// Putting a freshly written file in the place of another, in one step.
#pragma once

// Renames `from` to `to`, replacing `to` when it exists; false when the
// platform refuses (for instance while another program holds `to` open).
bool replace_file(const char* from, const char* to);
