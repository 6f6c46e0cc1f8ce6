#include "app/WindowMessages.h"

#include <chrono>

#include "error/Checks.h"
#include "error/MessagingSystem.h"

uint32_t tickCount32()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int64_t localMillis()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void reportWindowException(std::exception_ptr error, const char* source, const char* file, int line)
{
    try {
        std::rethrow_exception(error);
    } catch (const ArtException& art) {
        art.report();
    } catch (const std::exception& other) {
        MessagingSystem::instance().postWithArgument(file, line, errorKind, 272000999, std::nullopt, other.what(),
                                                     std::string(source));
    } catch (...) {
        MessagingSystem::instance().postWithArgument(file, line, errorKind, 272000999, std::nullopt, std::string(),
                                                     std::string(source));
    }
}
