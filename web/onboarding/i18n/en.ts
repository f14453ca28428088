import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const en = {
  intro: {
    progress: 'Step {current} of {total}',
    back: '←',
    backLabel: 'Back',
    next: 'Next',
    start: 'Get started',
    skip: 'Skip',
    welcome: { title: 'Your markets, one terminal', body: 'Dock the panels you need, ask the AI analyst anything, and keep your research in one place.' },
    proof: {
      title: 'Built for the way you trade',
      body: 'Stocks, crypto, forex and commodities side by side, with an analyst that shows its sources.',
      points: { markets: 'Live prices across four markets', desks: 'Preset desks for macro and crypto', analyst: 'Answers with charts and sources' },
    },
  },
  deskStep: {
    title: 'Pick your desk',
    subtitle: 'Choose a starting layout. You can always change it later.',
    continue: 'Continue',
    widgets: '{count} widgets',
    choices: 'Starting layouts',
  },
  tours: {
    progress: 'Step {current} of {total}',
    buttons: { next: 'Next', gotIt: 'Got it', done: 'Done', skip: 'Skip', showMe: 'Show me', skipTour: 'Skip tour', seeAll: 'See all tours', notNow: 'Not now' },
    welcome: {
      title: 'Welcome to Vask',
      description: 'The three moves that make the terminal fast.',
      hello: { title: 'Welcome to Vask', body: 'A one-minute look at the moves that make the terminal fast.' },
      drag: { title: 'Drag assets into chat', body: 'Drag any row from the Explorer onto the chat box. The analyst then answers with that asset in mind.' },
      modes: { title: 'Two speeds, plus live sources', body: 'Quick answers in seconds, Deep Search when it matters. Turn on live sources to see what an answer stands on.' },
      palette: { title: '⌘K is your remote', body: 'Press ⌘K to open the command palette: symbols, panels, templates and slash commands in one box. Try it now.' },
      done: { title: "You're set", body: 'Replay this tour or try the others any time from Settings.' },
    },
    watchlist: {
      title: 'Watchlist mastery',
      description: 'Lists, folders and quick-add.',
      lists: { title: 'Your watchlists live here', body: 'Switch lists, make folders and watch prices move live.' },
      select: { title: 'Multi-select + drag', body: 'Shift- or ⌘-click rows to select several, then drag them into a folder, the chat or the dock.' },
      quickAdd: { title: 'Quick-add from ⌘K', body: 'Press ⌘K, type /watchlist and press Enter. In the Add to watchlist dialog, type the symbol and press Add.' },
    },
    chat: {
      title: 'AI chat advanced',
      description: 'Tabs, attachments and modes.',
      tabs: { title: 'One tab per conversation', body: 'Keep separate questions in separate tabs; each remembers its own context.' },
      attach: { title: 'Attach PDFs & images', body: 'Add a filing, a report or a chart screenshot and ask about it.' },
      modes: { title: 'Pick the right mode', body: 'Quick for fast answers, Deep Search for thorough research with sources.' },
    },
  },
} satisfies Dictionary;
