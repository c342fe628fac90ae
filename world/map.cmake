# The tile map: its grid and queries, its file, and its drawing.
target_sources(world PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_spawn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_drawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/view_walk.cpp)
