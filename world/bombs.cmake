# Bombs, explosions, thrown and homing bombs and the homing bomb's tile path finder.
target_sources(world PRIVATE ${CMAKE_CURRENT_LIST_DIR}/path_finder.cpp)
