// Road files, any bytes: the reader reports a fault with its file and line or gives steps that
// each know their kind, file, line and arguments. The road's own file is the only one that can be
// read, so a road that plays itself runs into the cycle check and one that plays another fails.
#include <string>

#include "FuzzHarness.h"
#include "Road.h"
#include "RoadSteps.h"

void fuzz::testOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const RoadLoad load =
        parseRoad(text, "roads/fuzz.road", "fuzz.road", [&text](const std::string& path, std::string& read) {
            read = text;
            return path == "roads/fuzz.road";
        });
    fuzz::require(load.ok != !load.error.empty());
    fuzz::require(load.ok || load.error.rfind("fuzz.road:", 0) == 0);
    for (const RoadStep& step : load.road.steps) {
        fuzz::require(step.kind != nullptr && step.kind->play != nullptr);
        fuzz::require(step.args.size() == step.kind->args.size());
        fuzz::require(step.where.rfind("fuzz.road:", 0) == 0);
    }
}
