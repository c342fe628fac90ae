# Figures (their values, movement, life, drawing and status panel) and the controllers that drive
# them from the keyboard or from the network's reports.
target_sources(world PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/character.cpp
  ${CMAKE_CURRENT_LIST_DIR}/character_drawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/character_life.cpp
  ${CMAKE_CURRENT_LIST_DIR}/character_movement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/character_throwing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/character_walk_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/client_keyboard_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dead_reckoning_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keyboard_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keyboard_gestures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/non_dedicated_server_controller.cpp)
# The figures sound their hurts and deaths, the controllers their target changes.
target_link_libraries(world PUBLIC sound)
