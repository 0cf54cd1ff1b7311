// Precompiled for every test program: the libraries' header and the test framework.
#pragma once
#include "cmake/pch.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
