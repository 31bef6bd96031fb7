// The forecast's one day evaluated, then handed to the forecast.

#include "main/forecast_evaluation.h"

#include "main/forecast_handoff.h"
#include "printouts/forecast_day.h"

namespace kv {

Step evaluate_forecast_day(MainProgram& program) {
  program.forecast_positions = forecast_day_positions(program.request);
  return forecast_handoff(program);
}

}  // namespace kv
