#pragma once
// Registers what the lower layers ask of the features: the signed-in traveller's ids, the
// festival lookup, the floating board, the shell's flight tab bar and home screen, and booking's document types and countries for the pickers. Called at start-up (and by the test support).
void registerClientProviders();
