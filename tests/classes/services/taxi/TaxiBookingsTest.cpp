#include "tests/classes/services/taxi/TaxiFixture.h"
