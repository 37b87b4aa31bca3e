#include "fund/time/Random.h"

#include <cstdlib>
#include <ctime>

namespace tz2 {
namespace {
// The single-precision value closest to 1 / 32767 (RAND_MAX of the C run-time).
const float kInverseRandMax = 1.0f / 32767.0f;
unsigned int g_lcgState = 0;
} // namespace

void seedRandom() { std::srand(static_cast<unsigned int>(std::time(nullptr))); }

float randomFloat(float min, float max) { return min + float(std::rand()) * kInverseRandMax * (max - min); }

float lcgRandomSigned()
{
    g_lcgState = (g_lcgState * 3533u + 1u) & 0x7FFFu;
    return float(g_lcgState) * kInverseRandMax * 2.0f - 1.0f;
}

} // namespace tz2
