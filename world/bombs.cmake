# Bombs, explosions, thrown and homing bombs and the homing bomb's tile path finder.
target_sources(world PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bomb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/explosion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/homing_bomb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/path_finder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/thrown_bomb.cpp)
