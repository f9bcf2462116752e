#pragma once

namespace quimbly {

struct Context;

class TestNetwork {
public:
    explicit TestNetwork(Context& app) : app_(app) {}

    /// Probes the connection in the background and, if there is none, says so in one alert at a time.
    void testNetwork();

private:
    void reportProblem();

    Context& app_;
    bool alertOpen_ = false;
};

}  // namespace quimbly
