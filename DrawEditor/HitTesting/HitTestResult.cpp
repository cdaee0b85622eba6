/*
 * Hashes hit-test results field by field: a candidate folds its target and part, a result folds
 * its candidates in list order and then its counters. The fields read here are the ones the
 * defaulted comparisons in the header look at.
 */
#include "DrawEditor/HitTesting/HitTestResult.hpp"

#include "DrawGeometry/GeometryHash.hpp"

std::size_t std::hash<vantiro::HitPart>::operator()(const vantiro::HitPart& part) const {
    // Adding 1 keeps 0 for the body: a kind whose value is 0 hashes to 1 and so stays apart from
    // it.
    const std::optional<vantiro::SelectionHandleKind> kind = part.handleKind();
    // The body first, then the handle kinds by case number.
    return kind ? static_cast<std::size_t>(*kind) + 1 : 0;
}

std::size_t std::hash<vantiro::HitCandidate>::operator()(const vantiro::HitCandidate& candidate) const {
    std::size_t seed = std::hash<vantiro::SelectionHandleTarget>{}(candidate.target);
    vantiro::GeometryHash::combine(seed, std::hash<vantiro::HitPart>{}(candidate.part));
    return seed;
}

std::size_t
std::hash<vantiro::HitTestStatistics>::operator()(const vantiro::HitTestStatistics& statistics) const {
    std::size_t seed = 0;
    for (const std::int64_t count : {statistics.elementsConsidered, statistics.policySkips,
                                     statistics.broadPhaseRejects, statistics.preciseTests, statistics.hits})
        vantiro::GeometryHash::combine(seed, std::hash<std::int64_t>{}(count));
    return seed;
}

std::size_t std::hash<vantiro::HitTestResult>::operator()(const vantiro::HitTestResult& result) const {
    std::size_t seed = 0;
    // An empty list folds nothing in, so the hash then rests on the counters alone.
    for (const vantiro::HitCandidate& candidate : result.candidates)
        vantiro::GeometryHash::combine(seed, std::hash<vantiro::HitCandidate>{}(candidate));
    vantiro::GeometryHash::combine(seed, std::hash<vantiro::HitTestStatistics>{}(result.statistics));
    return seed;
}
