#include "assets/sound_synthesis.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Corvanta::Tessellon::Assets {
namespace {

using Platform::AudioClip;

constexpr double kTau = 6.283185307179586476925;

double MidiToHz(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// One sine partial of a voice: frequency ratio to the fundamental, gain, and how much
// faster (<1) or slower (>1) than the fundamental it dies away.
struct Partial {
  double Ratio;
  double Gain;
  double DecayScale = 1.0;
};

struct Voice {
  double Frequency = 440;  // Hz at the start
  double GlideTo = 0;      // Hz reached at the end of Length; 0 holds the pitch
  double Length = 0.1;     // seconds before the release starts
  double Amplitude = 0.5;
  double Attack = 0.004;  // linear rise, seconds
  double Decay = 0.3;     // exponential time constant of the fundamental, seconds
  double Release = 0.02;  // smooth fade after Length, seconds
  std::vector<Partial> Partials{{1, 1}};
};

// A float buffer voices are mixed into. In wrapping mode a tail that runs past the end
// continues at the start, which is what makes a loop seamless.
class MixBuffer {
 public:
  MixBuffer(int sampleRate, double seconds, bool wrap)
      : _rate(sampleRate), _wrap(wrap), _data(size_t(std::ceil(seconds * sampleRate)), 0.0f) {}

  void Add(const Voice& v, double start) {
    const size_t count = size_t((v.Length + v.Release) * _rate);
    const size_t attack = std::max<size_t>(1, size_t(v.Attack * _rate));
    const size_t releaseAt = std::min(count, size_t(v.Length * _rate));
    const double releaseSamples = std::max(1.0, v.Release * _rate);
    _voice.assign(count, 0.0f);
    float* out = _voice.data();
    if (v.GlideTo > 0) {
      for (const Partial& p : v.Partials) {
        // Exponential glide: equal pitch steps per unit of time.
        const double decayStep = std::exp(-1.0 / (v.Decay * p.DecayScale * _rate));
        const double ratio =
            std::pow(v.GlideTo / v.Frequency, 1.0 / std::max<size_t>(1, releaseAt));
        double f = v.Frequency * p.Ratio, phase = 0, level = p.Gain;
        for (size_t i = 0; i < count; ++i) {
          out[i] += float(level * std::sin(phase));
          phase += kTau * f / _rate;
          if (i < releaseAt) f *= ratio;
          level *= decayStep;
        }
      }
    } else {
      // Steady pitch: each partial is a decaying phasor turned by one complex multiply per
      // sample (no sin calls); four run side by side so the multiplies overlap.
      constexpr size_t kLanes = 4;
      for (size_t base = 0; base < v.Partials.size(); base += kLanes) {
        double re[kLanes] = {}, im[kLanes] = {}, c[kLanes] = {}, s[kLanes] = {};
        for (size_t k = 0; k < kLanes && base + k < v.Partials.size(); ++k) {
          const Partial& p = v.Partials[base + k];
          const double decayStep = std::exp(-1.0 / (v.Decay * p.DecayScale * _rate));
          const double step = kTau * v.Frequency * p.Ratio / _rate;
          c[k] = std::cos(step) * decayStep;
          s[k] = std::sin(step) * decayStep;
          re[k] = p.Gain;
        }
        for (size_t i = 0; i < count; ++i) {
          double sum = 0;
          for (size_t k = 0; k < kLanes; ++k) {
            sum += im[k];
            const double nre = re[k] * c[k] - im[k] * s[k];
            im[k] = re[k] * s[k] + im[k] * c[k];
            re[k] = nre;
          }
          out[i] += float(sum);
        }
      }
    }
    // Envelope: linear attack, smooth release.
    const float amplitude = float(v.Amplitude);
    for (size_t i = 0; i < count; ++i) {
      float s = amplitude;
      if (i < attack) s *= float(i) / attack;
      if (i >= releaseAt) {
        const float x = std::min(1.0f, float((i - releaseAt) / releaseSamples));
        s *= 1 - x * x * (3 - 2 * x);  // smoothstep down to zero
      }
      out[i] *= s;
    }
    Mix(size_t(std::llround(start * _rate)), out, count);
  }

  // A short burst of softened noise: the body of a tap or click.
  void AddNoise(double start, double length, double amplitude, double decay, double smoothing) {
    const size_t first = size_t(std::llround(start * _rate));
    const size_t count = size_t(length * _rate);
    const double decayStep = std::exp(-1.0 / (decay * _rate));
    double level = amplitude, y = 0;
    _voice.assign(count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
      _seed = _seed * 1664525u + 1013904223u;  // fixed seed: the same sound on every run
      const double x = double(_seed >> 8) / double(1u << 23) - 1.0;
      y += smoothing * (x - y);
      const double fade = i + 64 > count ? double(count - i) / 64 : 1.0;
      _voice[i] = float(y * level * fade);
      level *= decayStep;
    }
    Mix(first, _voice.data(), count);
  }

  // Scales to the given peak (fraction of full scale). Clips that
  // do not loop get short fades at both ends so they start and stop at silence.
  AudioClip Finish(double peak) {
    float top = 0;
    for (float x : _data) top = std::max(top, std::fabs(x));
    const double gain = top > 0 ? peak / top : 0;
    if (!_wrap) {
      const size_t edge = std::min(_data.size() / 2, size_t(_rate / 500));  // 2 ms
      for (size_t i = 0; i < edge; ++i) {
        const float f = float(i) / edge;
        _data[i] *= f;
        _data[_data.size() - 1 - i] *= f;
      }
    }
    AudioClip clip;
    clip.sampleRate = _rate;
    clip.channels = 1;
    clip.samples = std::move(_data);
    for (float& x : clip.samples) x = float(std::clamp(x * gain, -1.0, 1.0));
    return clip;
  }

 private:
  // Adds a rendered voice at a sample offset, wrapping or cutting what runs past the end.
  void Mix(size_t first, const float* voice, size_t count) {
    const size_t size = _data.size();
    size_t i = 0;
    while (i < count) {
      const size_t at = _wrap ? (first + i) % size : first + i;
      if (at >= size) return;
      const size_t run = std::min(count - i, size - at);
      for (size_t k = 0; k < run; ++k) _data[at + k] += voice[i + k];
      i += run;
    }
  }

  int _rate;
  bool _wrap;
  std::vector<float> _data;
  std::vector<float> _voice;  // scratch for the voice being rendered
  uint32_t _seed = 0x2545F491u;
};

// Timbres.
const std::vector<Partial> kMarimba{{1, 1}, {3.93, 0.25, 0.35}, {9.2, 0.06, 0.15}};
const std::vector<Partial> kSoftSquare{{1, 1}, {3, 0.22, 0.7}, {5, 0.07, 0.5}};
const std::vector<Partial> kBell{{1, 1}, {2, 0.35, 0.6}, {3, 0.12, 0.4}, {4.01, 0.06, 0.3}};
const std::vector<Partial> kGlass{{1, 1}, {2, 0.3, 0.6}, {4, 0.05, 0.3}};
// Each pad partial twice, slightly detuned: a warm chorus.
const std::vector<Partial> kPad{{0.998, 1},         {1.002, 1},         {1.996, 0.22, 0.8},
                                {2.004, 0.22, 0.8}, {2.994, 0.07, 0.6}, {3.006, 0.07, 0.6}};
const std::vector<Partial> kPluck{{1, 1}, {2, 0.18, 0.6}, {3, 0.05, 0.4}};
const std::vector<Partial> kBass{{1, 1}, {2, 0.3, 0.6}};

// A bright wooden tap: the player's own dot and line.
AudioClip MoveClick(int rate) {
  MixBuffer mix(rate, 0.20, false);
  mix.Add({.Frequency = MidiToHz(79),
           .Length = 0.12,
           .Amplitude = 0.8,
           .Attack = 0.002,
           .Decay = 0.05,
           .Release = 0.06,
           .Partials = kMarimba},
          0);
  mix.AddNoise(0, 0.012, 0.25, 0.003, 0.5);
  return mix.Finish(0.85);
}

// Two dull descending notes: "no".
AudioClip WrongMoveClick(int rate) {
  MixBuffer mix(rate, 0.34, false);
  mix.Add({.Frequency = MidiToHz(63),
           .Length = 0.09,
           .Amplitude = 0.6,
           .Attack = 0.004,
           .Decay = 0.12,
           .Release = 0.03,
           .Partials = kSoftSquare},
          0);
  mix.Add({.Frequency = MidiToHz(58),
           .Length = 0.14,
           .Amplitude = 0.6,
           .Attack = 0.004,
           .Decay = 0.12,
           .Release = 0.06,
           .Partials = kSoftSquare},
          0.13);
  return mix.Finish(0.75);
}

// A rising major arpeggio that rings out in a chord.
AudioClip EndGame(int rate) {
  MixBuffer mix(rate, 1.9, false);
  const int notes[] = {72, 76, 79};
  for (int i = 0; i < 3; ++i) {
    mix.Add({.Frequency = MidiToHz(notes[i]),
             .Length = 1.5 - 0.12 * i,
             .Amplitude = 0.35,
             .Attack = 0.005,
             .Decay = 0.7,
             .Release = 0.25,
             .Partials = kBell},
            0.12 * i);
  }
  mix.Add({.Frequency = MidiToHz(84),
           .Length = 1.25,
           .Amplitude = 0.4,
           .Attack = 0.005,
           .Decay = 0.6,
           .Release = 0.3,
           .Partials = kBell},
          0.36);
  return mix.Finish(0.85);
}

// A tiny high tick for buttons and panels.
AudioClip ButtonClick(int rate) {
  MixBuffer mix(rate, 0.07, false);
  mix.Add({.Frequency = MidiToHz(91),
           .GlideTo = MidiToHz(88),
           .Length = 0.04,
           .Amplitude = 0.7,
           .Attack = 0.001,
           .Decay = 0.015,
           .Release = 0.02,
           .Partials = kGlass},
          0);
  mix.AddNoise(0, 0.006, 0.2, 0.0015, 0.7);
  return mix.Finish(0.7);
}

// A soft rising glassy blip: the computer's line, unlike the player's tap.
AudioClip ComputerMoveClick(int rate) {
  MixBuffer mix(rate, 0.26, false);
  mix.Add({.Frequency = MidiToHz(72),
           .GlideTo = MidiToHz(79),
           .Length = 0.16,
           .Amplitude = 0.7,
           .Attack = 0.006,
           .Decay = 0.09,
           .Release = 0.08,
           .Partials = kGlass},
          0);
  return mix.Finish(0.8);
}

}  // namespace

AudioClip SynthesizeEffect(SoundEffects effect, int sampleRate) {
  if (sampleRate < 8000) throw std::out_of_range("sampleRate");
  AudioClip clip;
  switch (effect) {
    case SoundEffects::MOVE_CLICK:
      clip = MoveClick(sampleRate), clip.name = "move_click";
      break;
    case SoundEffects::WRONG_MOVE_CLICK:
      clip = WrongMoveClick(sampleRate), clip.name = "wrong_move_click";
      break;
    case SoundEffects::END_GAME:
      clip = EndGame(sampleRate), clip.name = "end_game";
      break;
    case SoundEffects::BUTTON_CLICK:
      clip = ButtonClick(sampleRate), clip.name = "button_click";
      break;
    case SoundEffects::IA_MOVE_CLICK:
      clip = ComputerMoveClick(sampleRate), clip.name = "ia_move_click";
      break;
    default:
      throw std::out_of_range("effect");
  }
  return clip;
}

AudioClip SynthesizeMusic(int sampleRate) {
  if (sampleRate < 8000) throw std::out_of_range("sampleRate");
  constexpr double kBeat = 60.0 / 92;  // 92 beats per minute
  constexpr double kBar = 4 * kBeat;
  // Am F C G Am F Dm E: the E leads back into the Am of the first bar.
  struct Chord {
    int Root;
    int Tones[3];
  };
  const Chord chords[8] = {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}},
                           {43, {55, 59, 62}}, {45, {57, 60, 64}}, {41, {57, 60, 65}},
                           {50, {57, 62, 65}}, {40, {56, 59, 64}}};
  // The tune, as (note, beats); 0 is a rest. Four beats per bar.
  const std::pair<int, double> tune[] = {{76, 2}, {72, 1}, {74, 1}, {72, 2}, {69, 2}, {67, 1},
                                         {72, 1}, {76, 2}, {74, 3}, {71, 1}, {69, 1}, {72, 1},
                                         {76, 1}, {81, 1}, {79, 2}, {77, 1}, {76, 1}, {74, 2},
                                         {77, 1}, {76, 1}, {76, 2}, {71, 1}, {68, 1}};

  MixBuffer mix(sampleRate, 8 * kBar, true);
  for (int bar = 0; bar < 8; ++bar) {
    const Chord& chord = chords[bar];
    const double at = bar * kBar;
    for (int tone : chord.Tones) {
      mix.Add({.Frequency = MidiToHz(tone),
               .Length = kBar - 0.1,
               .Amplitude = 0.05,
               .Attack = 0.35,
               .Decay = 6,
               .Release = 0.6,
               .Partials = kPad},
              at);
    }
    for (double beat : {0.0, 2.0, 3.5}) {
      mix.Add({.Frequency = MidiToHz(chord.Root),
               .Length = kBeat * (beat == 3.5 ? 0.45 : 1.4),
               .Amplitude = 0.26,
               .Attack = 0.01,
               .Decay = 0.8,
               .Release = 0.12,
               .Partials = kBass},
              at + beat * kBeat);
    }
    const int arpeggio[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int i = 0; i < 8; ++i) {
      mix.Add({.Frequency = MidiToHz(chord.Tones[arpeggio[i]] + 12),
               .Length = kBeat / 2,
               .Amplitude = 0.06,
               .Attack = 0.004,
               .Decay = 0.22,
               .Release = 0.12,
               .Partials = kPluck},
              at + i * kBeat / 2);
    }
  }
  double beat = 0;
  for (auto [note, beats] : tune) {
    if (note > 0) {
      mix.Add({.Frequency = MidiToHz(note),
               .Length = beats * kBeat - 0.06,
               .Amplitude = 0.17,
               .Attack = 0.008,
               .Decay = 0.9,
               .Release = 0.18,
               .Partials = kBell},
              beat * kBeat);
    }
    beat += beats;
  }
  AudioClip clip = mix.Finish(0.8);
  clip.name = "background_music";
  return clip;
}

}  // namespace Corvanta::Tessellon::Assets
