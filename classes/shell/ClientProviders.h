#pragma once
// Registers what the lower layers ask of the features: the signed-in traveller's ids, the
// festival lookup, the floating board, the shell's flight tab bar and home screen, booking's
// document types and countries for the pickers, and what the web screen's flight links and
// promotion reminders reach. Called at start-up (and by the test support).
void registerClientProviders();
