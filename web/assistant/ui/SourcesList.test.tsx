import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { SourcesList } from './SourcesList';

afterEach(cleanup);

describe('SourcesList', () => {
  it('hides a favicon that fails to load and keeps the row', () => {
    const { container } = render(
      <SourcesList
        sources={[
          { url: 'http://127.0.0.1:8787/news/n-1', title: 'Apple rises after earnings', publisher: 'Vask Newswire' },
          { url: 'https://example.com/a', title: 'A' },
        ]}
      />,
    );
    fireEvent.click(screen.getByRole('button', { name: /Analyzed 2 sources/ }));
    const icons = container.querySelectorAll('img');
    expect(icons).toHaveLength(2);
    fireEvent.error(icons[0]!);
    expect(container.querySelectorAll('img')).toHaveLength(1);
    expect(screen.getByText('Apple rises after earnings')).toBeTruthy();
    // No grey stand-in square remains where the icon was.
    const firstRow = screen.getByText('Apple rises after earnings').closest('button')!;
    expect(firstRow.querySelector('img, .bg-zinc-700')).toBeNull();
    // The publisher names the page, not the bare address it is served from; without one, the host does.
    expect(firstRow.textContent).toContain('Vask Newswire');
    expect(firstRow.textContent).not.toContain('127.0.0.1');
    expect(screen.getByText('example.com')).toBeTruthy();
  });
});
