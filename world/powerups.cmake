# Power-ups with their return, the viruses they and the figures pass on, and the thrown bomb that
# the host announces (a virus's forced throws share it with the host's own controller).
target_sources(world PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/announced_throw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/powerup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/respawn_powerup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/virus.cpp)
