# The game as a page's script: tweeko.js, tweeko.wasm and tweeko.data (the assets and the font, which the
# script puts into the page's memory file system before the game starts). scripts/web builds it and
# lays it out as a site with the page around it (platform/web/site).
add_executable(tweeko_web ${PROJECT_SOURCE_DIR}/app/web_main.cpp)
set_target_properties(tweeko_web PROPERTIES OUTPUT_NAME tweeko SUFFIX ".js")
target_link_libraries(tweeko_web PRIVATE tweeko_app tweeko_warnings)

# Only what the game loads goes into the page: its pictures, sounds and list of links and the font at the
# place the desktop finds it; never the screenshots or the tests' files.
#
# The videos (WebM, which scripts/web makes from the Ogg files into TWEEKO_WEB_VIDEOS, for the page's
# <video> to play) stay out of tweeko.data, so that the start does not wait for them: the site serves each
# as a file of its own in its video/ folder (make_site.mjs), which the page fetches once the game is set
# up. In the game's files a stand-in under each video's name holds the video's address in the site: the
# game finds its video where it looks, and the page learns where to fetch it.
set(TWEEKO_WEB_VIDEOS "" CACHE PATH "The folder of the game's videos as WebM (made by scripts/web)")
if(NOT TWEEKO_WEB_VIDEOS)
  message(FATAL_ERROR "TWEEKO_WEB_VIDEOS names no folder: build the page with scripts/web")
endif()
file(GLOB tweeko_web_videos ${TWEEKO_WEB_VIDEOS}/*.webm)
set(tweeko_web_stand_ins ${CMAKE_CURRENT_BINARY_DIR}/video_stand_ins)
file(MAKE_DIRECTORY ${tweeko_web_stand_ins})
foreach(video ${tweeko_web_videos})
  get_filename_component(name ${video} NAME)
  file(CONFIGURE OUTPUT ${tweeko_web_stand_ins}/${name} CONTENT "video/${name}\n")
  list(APPEND tweeko_web_stand_in_files ${tweeko_web_stand_ins}/${name})
endforeach()
set(tweeko_web_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(tweeko_web_assets ${PROJECT_SOURCE_DIR}/assets)
target_link_options(tweeko_web PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  # SDL's renderer draws with WebGL 1 alone; turning on every extension the browser offers costs the start
  # about 30 ms and gives the game nothing.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  "-sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,UTF8ToString"
  -sMINIFY_HTML=0
  "SHELL:--js-library ${PROJECT_SOURCE_DIR}/platform/web/page_library.js"
  "SHELL:--preload-file ${tweeko_web_assets}/art@/assets/art"
  "SHELL:--preload-file ${tweeko_web_assets}/sound@/assets/sound"
  "SHELL:--preload-file ${tweeko_web_assets}/links.txt@/assets/links.txt"
  "SHELL:--preload-file ${tweeko_web_stand_ins}@/assets/video"
  "SHELL:--preload-file ${tweeko_web_font}@${tweeko_web_font}")
set_property(TARGET tweeko_web APPEND PROPERTY LINK_DEPENDS ${tweeko_web_font} ${tweeko_web_assets}/links.txt
             ${PROJECT_SOURCE_DIR}/platform/web/page_library.js ${tweeko_web_stand_in_files})
