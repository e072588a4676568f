#pragma once

namespace bw {

class SceneCatalog;

/// Registers every scene of the game with its build index.
void register_game_scenes(SceneCatalog& catalog);

}  // namespace bw
