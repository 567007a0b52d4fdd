add_library(scene_paint STATIC scene_painter.cpp)
target_link_libraries(scene_paint PUBLIC scene Qt6::Gui PRIVATE assets)
