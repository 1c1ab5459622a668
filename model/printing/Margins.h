#pragma once

// The current stationery's default margins, as whole millimetres, become the current margins.
void SetDefaultMargins();
