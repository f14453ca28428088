import { act, cleanup, render } from '@testing-library/react';
import type { ComponentProps } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { AnswerMarkdown } from './AnswerMarkdown';

// Every markdown document the answer hands to the renderer, in order.
const parsed = vi.hoisted(() => [] as string[]);
vi.mock('react-markdown', async (importOriginal) => {
  const actual = await importOriginal<typeof import('react-markdown')>();
  const Real = actual.default;
  return {
    ...actual,
    default: (props: ComponentProps<typeof Real>) => {
      parsed.push(String(props.children));
      return <Real {...props} />;
    },
  };
});

const ANSWER = '## Apple\n\nShares rose **2%** today.\n\n| Metric | Value |\n|---|---|\n| P/E | 29 |\n\n- Services grew\n- Buybacks continued';

afterEach(() => {
  cleanup();
  parsed.length = 0;
  vi.useRealTimers();
});

describe('answer markdown drawn block by block', () => {
  it('parses only the last block again when a fully shown stream ends', () => {
    vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'cancelAnimationFrame', 'performance'] });
    const view = render(<AnswerMarkdown content={ANSWER} streaming />);
    act(() => vi.advanceTimersByTime(5_000));
    expect(document.querySelector('.vask-answer')?.textContent).toContain('Buybacks continued');
    parsed.length = 0;
    view.rerender(<AnswerMarkdown content={ANSWER} streaming={false} />);
    expect(parsed).toEqual(['- Services grew\n- Buybacks continued']);
    expect(document.querySelectorAll('.vask-fade-word')).toHaveLength(0);
  });

  it('draws a stored answer as its blocks once, and nothing again for the same text', () => {
    const view = render(<AnswerMarkdown content={ANSWER} streaming={false} />);
    expect(parsed).toHaveLength(4);
    expect(document.querySelector('table')).not.toBeNull();
    parsed.length = 0;
    view.rerender(<AnswerMarkdown content={ANSWER} streaming={false} />);
    expect(parsed).toEqual([]);
  });
});
