#include "sweep/wall_run.hpp"

namespace morvel_wall {
namespace {

// The command line puts "source: " in front of every message; a wall held in
// memory has no source, so the bare reason is the message.
void DropEmptySource(const std::string& source, std::string& error) {
    if (source.empty() && error.compare(0, 2, ": ") == 0) error.erase(0, 2);
}

}  // namespace

bool ReadWall(const std::string& text, const std::string& source, morvel_wall::WallInput& input,
              std::string& error) {
    if (morvel_wall::ReadWallInputText(text, source, input, error)) return true;
    DropEmptySource(source, error);
    return false;
}

bool RunWall(const std::string& text, const std::string& source, WallRun& run, std::string& error,
             ScanExtent extent) {
    if (!ReadWall(text, source, run.input, error)) return false;
    if (!morvel_wall::AnalyseWall(run.input, run.analysis, error, extent)) {
        error = source.empty() ? error : source + ": " + error;
        return false;
    }
    run.description = text;
    return true;
}

bool RunWallDocument(const JsonValue& document, WallRun& run, std::string& error,
                     ScanExtent extent) {
    // A row built from its cells was never a text: no bytes to digest.
    run.description.clear();
    return morvel_wall::ReadWallInputDocument(document, run.input, error) &&
           morvel_wall::AnalyseWall(run.input, run.analysis, error, extent);
}

}  // namespace morvel_wall
