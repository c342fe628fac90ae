# The world's common base: drawables, entities, effects, rule objects and their value types.
target_sources(world PRIVATE ${CMAKE_CURRENT_LIST_DIR}/entity.cpp)
