// Particle files, any bytes: the effect is made with the file's duration when it has a number
// there, else plays for ever; it then runs and stops like any other.
#include <string>

#include "Engine/ParticleSystem.h"
#include "Engine/Ref.h"
#include "FuzzHarness.h"

void fuzz::testOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::ScratchFile file("fuzz.plist", data, size);
    engine::ParticleSystem* const effect = engine::ParticleSystem::create("fuzz.plist");
    fuzz::require(effect != nullptr);
    fuzz::require(effect->getDuration() == engine::ParticleSystem::kDurationInfinity || effect->getDuration() >= 0);
    for (int step = 0; step < 4; ++step) effect->update(0.5f);
    engine::AutoreleasePool::current().drain();
}
