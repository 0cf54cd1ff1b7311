#pragma once
// Registers what the lower layers ask of the features: the signed-in traveller's ids, the
// festival lookup and the floating board. Called at start-up (and by the test support).
void registerClientProviders();
