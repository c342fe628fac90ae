# The world's common base: drawables and entities, effects with the particles, and the rule
# objects with the end of a round.
target_sources(world PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/entity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/particle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/end_game.cpp)
