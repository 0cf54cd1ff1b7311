#pragma once
// The speech bubble's mark: its class alone tells the map to draw the bubble.
#include "classes/services/taxi/BaseAnnotation.h"

class CustomAnnotation : public BaseAnnotation {
public:
    using BaseAnnotation::BaseAnnotation;
};
