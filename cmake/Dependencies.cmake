# Third-party libraries, gathered in one interface target so that every
# part of the program sees the same set.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS aui gl html richtext xrc adv net xml core base)
include(${wxWidgets_USE_FILE})
find_package(Boost 1.74 REQUIRED COMPONENTS filesystem system thread regex date_time iostreams)
find_package(OpenMP REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(XercesC REQUIRED)
find_package(Threads REQUIRED)

add_library(qv_deps INTERFACE)
target_include_directories(qv_deps SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(qv_deps INTERFACE ${wxWidgets_DEFINITIONS})
target_link_libraries(qv_deps INTERFACE
    ${wxWidgets_LIBRARIES}
    Boost::filesystem Boost::system Boost::thread Boost::regex Boost::date_time Boost::iostreams
    OpenMP::OpenMP_CXX
    SQLite::SQLite3
    CURL::libcurl
    XercesC::XercesC
    Threads::Threads)
include(${CMAKE_SOURCE_DIR}/cmake/OpenCascade.cmake)
